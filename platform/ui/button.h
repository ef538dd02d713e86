#pragma once

#include "platform/core/event.h"
#include "platform/ui/widget.h"

namespace sl {

// A pressable widget. Its look is the Image on the same object (if any), tinted by the colour
// of the button's state.
class Button : public Widget {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    Button() { raycastTarget = true; }

    Event<> onClick;
    // Raised when the pointer goes down on the button and when it comes up again (wherever).
    Event<> onPointerDown;
    Event<> onPointerUp;
    bool interactable = true;
    Color normalColor = Color::white();
    Color highlightedColor = Color::hex(0xf5f5f5);
    Color pressedColor = Color::hex(0xc8c8c8);
    Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);

    // Raises onClick when the button is active in the hierarchy, enabled and interactable;
    // returns whether it did. Each listener runs guarded: one that throws is logged and the
    // others still run.
    bool press();
    // Whether a press would be accepted now.
    bool canPress() const { return isActiveAndEnabled() && interactable; }

    State state() const;
    Color tint() const;

    // Pointer feedback, set by the widget input.
    void setHovered(bool hovered) { hovered_ = hovered; }
    void setHeld(bool held) { held_ = held; }
    void pointerWentDown();
    void pointerWentUp();

private:
    void raise(Event<>& event, const char* call);
    bool hovered_ = false;
    bool held_ = false;
};

}  // namespace sl
