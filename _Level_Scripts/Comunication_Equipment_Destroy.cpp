/*
 * Tells mission 8 that its objective is done, once the shared demolition sequence ends.
 */
#include "_Level_Scripts/Comunication_Equipment_Destroy.h"

#include "_Level_Scripts/Level_8.h"

namespace game {

void Comunication_Equipment_Destroy::setMissionFlag() {
    Level_8::instance->Com_Destroyed = true;
}

}  // namespace game
