#pragma once

namespace game {
class PanelSwitching;
class WeaponSwitch;
}  // namespace game
namespace sl {
class SceneObject;
}

namespace sl::content {

// What the front end's menus work on: the armoury's controller and panel switch, the showcase
// group and the touch layer that works it.
struct FrontEndParts {
    game::WeaponSwitch& shop;
    game::PanelSwitching& switcher;
    SceneObject& showcase;
    SceneObject& showcaseTouch;
};

// The main menu over the armoury, with the settings screen, the reward calendar, the
// promotion card, the exit dialog and the back key.
void buildMainMenu(SceneObject& canvas, const FrontEndParts& parts);

// The settings screen's three pages (sound, controls, video), built hidden.
SceneObject& buildSettingsPanel(SceneObject& canvas);

}  // namespace sl::content
