#pragma once

#include "platform/ui/sprite.h"
#include "platform/ui/widget.h"

namespace sl {

// A sprite (or a flat panel when there is none) tinted by a colour, optionally filled only
// in part: health bars, loading bars, cooldown rings.
class Image : public Widget {
public:
    enum class Fill { None, Horizontal, Vertical, Radial };

    Image() { raycastTarget = true; }

    Sprite sprite;
    Color color = Color::white();
    float fillAmount = 1;
    Fill fill = Fill::None;

    // The fraction actually drawn: fillAmount clamped to 0..1, and 0 for NaN.
    float drawnFill() const;
};

}  // namespace sl
