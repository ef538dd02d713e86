/*
 * Arms the sniper rifle, then runs mission 3's opening, whose steps it also inherits.
 */
#include "_Level_Scripts/Level_4.h"

#include "platform/kit/weapons/weapon_behaviour.h"

namespace game {

void Level_4::firstFrame() {
    if (auto* rifle = sniper->getComponent<sl::WeaponBehaviour>()) rifle->haveWeapon = true;
    Level_3::firstFrame();
}

}  // namespace game
