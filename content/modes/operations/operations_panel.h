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

class OperationsMenu;

// The front end's OPERATIONS mode button at `choice`, beside STORY and SURVIVAL.
OperationsMenu& buildOperationsChoice(SceneObject& canvas, Vec2 choice);

// The panel of operation cards that PLAY opens in that mode: Slum Street (open), Jungle and
// Mountain Pass (locked until story missions 4 and 8 are won), with the deploying screen.
// Built after the armoury's own panels, so that it covers them.
void buildOperationsPanel(SceneObject& canvas, game::WeaponSwitch& shop,
                          game::PanelSwitching& switcher, OperationsMenu& menu);

}  // namespace sl::content
