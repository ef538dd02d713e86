#pragma once

#include "platform/core/math.h"

namespace game {
class PanelSwitching;
class WeaponSwitch;
}  // namespace game
namespace sl {
class SceneObject;
}

namespace sl::content {

// The front end's OPERATIONS mode button at `choice` (beside STORY and SURVIVAL) and the
// panel of operation cards that PLAY opens in that mode: Slum Street (open), Jungle and
// Mountain Pass (locked until story missions 4 and 8 are won), with the deploying screen.
void buildOperationsChoice(SceneObject& canvas, game::WeaponSwitch& shop,
                           game::PanelSwitching& switcher, Vec2 choice);

}  // namespace sl::content
