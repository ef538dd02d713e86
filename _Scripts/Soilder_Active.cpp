/*
 * Gives the fieldless marker its defaulted destructor, defined outside the header.
 */
#include "_Scripts/Soilder_Active.h"

namespace game {

Soilder_Active::~Soilder_Active() = default;

}  // namespace game
