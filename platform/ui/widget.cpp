#include "platform/ui/widget.h"

#include "platform/core/object.h"
#include "platform/ui/canvas.h"

namespace sl {
namespace {

constexpr float kDefaultReferenceHeight = 720;

}  // namespace

Widget::Widget() = default;

void Widget::setAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
}

void Widget::setAnchors(Vec2 min, Vec2 max, Vec2 offMin, Vec2 offMax) {
    setAnchors(min, max);
    offsetMin = offMin;
    offsetMax = offMax;
}

void Widget::place(Vec2 anchor, Vec2 position, Vec2 size) {
    Vec2 half = size * 0.5f;
    setAnchors(anchor, anchor, position - half, position + half);
}

void Widget::stretch() {
    setAnchors({0, 0}, {1, 1}, {0, 0}, {0, 0});
}

Canvas* Widget::canvas() const {
    return object().getComponentInParent<Canvas>();
}

Widget::Rect Widget::screenRect(Vec2 screenSize) const {
    return layout(screenSize).rect;
}

// The parent's rectangle is laid out first; a canvas (or no parent widget at all) stands for
// the whole screen.
Widget::Layout Widget::layout(Vec2 screenSize) const {
    const Widget* owner = object().getComponent<Widget>();
    if (owner && owner != this) return owner->layout(screenSize);
    const Canvas* canvas = this->canvas();
    float s = canvas ? canvas->scaleFor(screenSize) : screenSize.y / kDefaultReferenceHeight;
    Layout parent{{0, 0, screenSize.x, screenSize.y}, {s, s}};
    // The canvas's own rectangle is the screen, whatever its widget says.
    if (object().getComponent<Canvas>()) return parent;
    for (SceneObject* o = object().parent(); o; o = o->parent()) {
        if (o->getComponent<Canvas>()) break;
        if (const Widget* w = o->getComponent<Widget>()) {
            parent = w->layout(screenSize);
            break;
        }
    }
    return placeIn(parent);
}

// Offsets are scaled by the canvas and by every transform scale above, so a scaled panel grows
// with its contents as one piece.
Widget::Layout Widget::placeIn(const Layout& parent) const {
    const Rect& p = parent.rect;
    Vec2 k = parent.scale;
    Vec3 pos = transform().localPosition();
    float x0 = p.x + anchorMin.x * p.w + (offsetMin.x + pos.x) * k.x;
    float y0 = p.y + anchorMin.y * p.h + (offsetMin.y + pos.y) * k.y;
    float x1 = p.x + anchorMax.x * p.w + (offsetMax.x + pos.x) * k.x;
    float y1 = p.y + anchorMax.y * p.h + (offsetMax.y + pos.y) * k.y;

    Vec3 own = transform().localScale();
    float w = (x1 - x0) * own.x, h = (y1 - y0) * own.y;
    float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    return {{cx - w * 0.5f, cy - h * 0.5f, w, h}, {k.x * own.x, k.y * own.y}};
}

}  // namespace sl
