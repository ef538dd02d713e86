#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sl {
class Button;
class SceneObject;
}  // namespace sl

namespace sl::content {

// Esc or the gamepad's back button on the front end: presses the close button of the top open
// panel; with none open it presses `fallback` (the main menu's exit, the armoury's menu
// button), the first one that can be pressed.
class BackKey : public Component {
public:
    struct Panel {
        Ref<SceneObject> panel;
        Ref<Button> close;
    };
    std::vector<Panel> panels;  // top first
    std::vector<Ref<Button>> fallback;

    // Returns whether a button was pressed.
    bool back();

protected:
    void frameTick() override;
};

}  // namespace sl::content
