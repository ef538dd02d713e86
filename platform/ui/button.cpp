/*
 * Raises the button's events through the engine's guard and works out its look from the current
 * flags on every call, so no stored state can fall out of step.
 */
#include "platform/ui/button.h"

#include "platform/core/engine.h"

namespace sl {

bool Button::press() {
    if (!canPress()) return false;
    raise(onClick, "onClick");
    return true;
}

void Button::pointerWentDown() {
    held_ = true;
    raise(onPointerDown, "onPointerDown");
}

void Button::pointerWentUp() {
    held_ = false;
    raise(onPointerUp, "onPointerUp");
}

void Button::raise(Event<>& event, const char* call) {
    Engine& e = engine();
    event.invokeEach([&](auto&& run) { e.guard(this, call, run); });
}

Button::State Button::state() const {
    if (!interactable) return State::Disabled;
    // Pressed has to be tested before Highlighted, which hovering alone would satisfy. A held
    // button whose pointer has slid off falls through to Normal.
    if (held_ && hovered_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

Color Button::tint() const {
    switch (state()) {
        case State::Highlighted:
            return highlightedColor;
        case State::Pressed:
            return pressedColor;
        case State::Disabled:
            return disabledColor;
        case State::Normal:
            break;
    }
    return normalColor;
}

}  // namespace sl
