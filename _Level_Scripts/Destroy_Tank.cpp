/*
 * Reports the blown-up tank to mission 6 by setting its flag.
 */
#include "_Level_Scripts/Destroy_Tank.h"

#include "_Level_Scripts/Level_6.h"

namespace game {

void Destroy_Tank::setMissionFlag() {
    Level_6::instance->Tank_Destroyed = true;
}

}  // namespace game
