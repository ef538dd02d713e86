#include "platform/ui/image.h"

#include <cmath>

namespace sl {

float Image::drawnFill() const {
    // A fill computed from bad data (health text "401", 0/0) must still draw a sane bar.
    if (std::isnan(fillAmount)) return 0.0f;
    return clamp01(fillAmount);
}

}  // namespace sl
