/*
 * Keeps a slider's value inside its range and raises onValueChanged when it moves. Drags,
 * fractions and range changes all go through setValue to store, the one place that writes value_
 * and tells whether it changed.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace sl {

bool Slider::store(float v) {
    if (std::isnan(v)) {
        Log::error("Slider " + object().path() + ": refused a value that is not a number");
        return false;
    }
    // The bounds may be given in reverse, but std::clamp needs them in order.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) {
        // In a range of 0.5 to 2.5, the value 2.5 rounds to 3 and is then brought back to 2.
        v = std::round(v);
        // A fractional bound would round out of the range: keep to the whole numbers inside.
        if (std::ceil(lo) <= std::floor(hi)) v = std::clamp(v, std::ceil(lo), std::floor(hi));
    }
    if (v == value_) return false;
    value_ = v;
    return true;
}

void Slider::setValue(float v) {
    if (!store(v)) return;
    Engine& e = engine();
    onValueChanged.invokeEach([&](auto&& run) { e.guard(this, "onValueChanged", run); }, value_);
}

void Slider::setValueWithoutNotify(float v) {
    store(v);
}

float Slider::normalizedValue() const {
    float span = maxValue - minValue;
    if (span == 0) return 0.0f;
    // Reversed bounds work too: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return clamp01((value_ - minValue) / span);
}

void Slider::setNormalizedValue(float t) {
    setValue(lerp(minValue, maxValue, clamp01(t)));
}

void Slider::setRange(float min, float max) {
    minValue = min;
    maxValue = max;
    setValue(value_);
}

void Slider::dragTo(Vec2 screenPoint, Vec2 screenSize) {
    if (!interactable) return;
    Rect r = screenRect(screenSize);
    if (r.w <= 0) return;
    setNormalizedValue((screenPoint.x - r.x) / r.w);
}

}  // namespace sl
