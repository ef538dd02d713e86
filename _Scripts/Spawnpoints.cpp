/*
 * Gives Spawnpoints its defaulted destructor, defined outside the header.
 */
#include "_Scripts/Spawnpoints.h"

namespace game {

Spawnpoints::~Spawnpoints() = default;

}  // namespace game
