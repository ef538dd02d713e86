#pragma once

#include "platform/core/event.h"
#include "platform/ui/widget.h"

namespace sl {

// A horizontal slider: a track, a fill from the left and a handle at the value.
class Slider : public Widget {
public:
    Slider() { raycastTarget = true; }

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    Event<float> onValueChanged;

    Color trackColor = Color(0.1f, 0.1f, 0.1f, 0.6f);
    Color fillColor = Color::white();
    Color handleColor = Color::white();

    float value() const { return value_; }
    // Clamps to the range (and rounds with wholeNumbers); raises onValueChanged only when the
    // stored value really changes. NaN is refused with a logged error.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // The value as a fraction of the range, 0..1 (0 for an empty range).
    float normalizedValue() const;
    void setNormalizedValue(float t);
    // Sets the range and brings the value into it (notifying when that changes it).
    void setRange(float min, float max);

    // Sets the value from a pointer over the slider (widget input, while dragging).
    void dragTo(Vec2 screenPoint, Vec2 screenSize);

private:
    bool store(float v);
    float value_ = 0;
};

}  // namespace sl
