/*
 * Gives the fieldless marker its defaulted destructor, defined outside the header.
 */
#include "_Scripts/WaveSpawner.h"

namespace game {

WaveSpawner::~WaveSpawner() = default;

}  // namespace game
