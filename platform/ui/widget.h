#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sl {

class Canvas;

// An anchored rectangle on the screen. The anchors are fractions of the parent widget's
// rectangle (or of the screen, under a canvas); the offsets are reference pixels from the
// anchors, scaled by the enclosing canvas. The transform's local scale grows the rectangle
// about its centre (tweens and animations use it) and its local position moves it, in
// reference pixels. Screen space has its origin at the bottom left, y up. Several widgets on one
// object (an image and its button) share one rectangle: the first one's.
class Widget : public Component {
public:
    struct Rect {
        float x = 0, y = 0, w = 0, h = 0;
        bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
        Vec2 centre() const { return {x + w * 0.5f, y + h * 0.5f}; }
        bool operator==(const Rect&) const = default;
    };

    Widget();

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 offsetMin{-50, -50};
    Vec2 offsetMax{50, 50};
    // Whether the pointer can hit this widget. A plain widget is a layout box and lets the
    // pointer through; images, texts, buttons and sliders catch it.
    bool raycastTarget = false;

    Rect screenRect(Vec2 screenSize) const;

    void setAnchors(Vec2 min, Vec2 max);
    void setAnchors(Vec2 min, Vec2 max, Vec2 offMin, Vec2 offMax);
    // A box of `size` reference pixels centred `position` away from a single anchor point.
    void place(Vec2 anchor, Vec2 position, Vec2 size);
    // Fills the parent rectangle.
    void stretch();

    // The canvas this widget is laid out in, or nullptr.
    Canvas* canvas() const;
    // Drawn and hit: enabled and on an object active in the hierarchy.
    bool shown() const { return isActiveAndEnabled(); }

private:
    friend class Canvas;
    struct Layout {
        Rect rect;
        Vec2 scale;  // screen pixels per reference pixel, with the transform scales above
    };
    Layout layout(Vec2 screenSize) const;
    // This widget's box inside its parent's.
    Layout placeIn(const Layout& parent) const;
};

}  // namespace sl
