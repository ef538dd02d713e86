/*
 * Turns button events into flags of the shared input actions. Fire and aim follow press and
 * release through setHeld, which writes both true and false, while the other actions go through
 * tap, which sets a flag and does not clear it.
 */
#include "content/components/TouchAction.h"

#include "platform/core/object.h"
#include "platform/media/input.h"
#include "platform/ui/binding.h"
#include "platform/ui/button.h"

namespace sl::content {

TouchAction& TouchAction::attachTo(Button& button, Action action) {
    auto& control = button.object().addComponent<TouchAction>();
    // Must come before held() is asked, since the action decides which events are bound: with the
    // default, Fire, a reload button would be bound as a held control.
    control.action = action;
    if (control.held()) {
        bindEvent(button.onPointerDown, control, &TouchAction::pointerDown);
        bindEvent(button.onPointerUp, control, &TouchAction::pointerUp);
    } else {
        bindEvent(button.onClick, control, &TouchAction::tap);
    }
    return control;
}

// A hidden control lets go: the fire button must not stay held behind the pause panel.
void TouchAction::disabled() {
    if (held()) setHeld(false);
}

void TouchAction::pointerDown() {
    setHeld(true);
}

void TouchAction::pointerUp() {
    setHeld(false);
}

void TouchAction::setHeld(bool down) {
    InputActions& input = Input::actions();
    if (action == Action::Fire) input.fire = down;
    if (action == Action::Aim) input.aim = down;
}

void TouchAction::tap() {
    InputActions& input = Input::actions();
    switch (action) {
        case Action::Reload:
            input.reload = true;
            break;
        case Action::Grenade:
            input.grenade = true;
            break;
        case Action::Jump:
            input.jump = true;
            break;
        case Action::Crouch:
            input.crouch = true;
            break;
        case Action::NextWeapon:
            input.nextWeapon = true;
            break;
        // Held actions are written by setHeld, so a tap changes nothing.
        case Action::Fire:
        case Action::Aim:
            break;
    }
}

}  // namespace sl::content
