#pragma once

#include "platform/core/component.h"

namespace sl {
class Button;
}

namespace sl::content {

// An on-screen control of the touch HUD: holding it (fire, aim) or tapping it (reload,
// grenade, jump, crouch, next weapon) writes that action into the frame's input, which the
// player's input reads like any device's. Sits on the object of the control's button; the
// scene binds the button's events to it with attachTo.
class TouchAction : public Component {
public:
    enum class Action { Fire, Aim, Reload, Grenade, Jump, Crouch, NextWeapon };
    Action action = Action::Fire;

    void pointerDown();
    void pointerUp();
    void tap();

    // Adds the control to the button's object and binds the button's events: press and
    // release for a held action, the click for a tapped one.
    static TouchAction& attachTo(Button& button, Action action);

protected:
    void disabled() override;

private:
    bool held() const { return action == Action::Fire || action == Action::Aim; }
    void setHeld(bool down);
};

}  // namespace sl::content
