#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/ui/widget.h"

namespace sl {

class Engine;

// The root of a group of screen widgets. Widgets are laid out in reference pixels and scaled
// with the screen height, so a HUD made for 1280x720 keeps its proportions on any phone.
class Canvas : public Component {
public:
    ~Canvas() override;

    int sortOrder = 0;  // higher canvases are drawn over lower ones and get the pointer first
    Vec2 referenceSize{1280, 720};

    // Screen pixels per reference pixel: screenHeight / referenceSize.y.
    float scaleFor(Vec2 screen) const;

    // The canvases on active objects, in drawing order: by sortOrder, then scene order.
    static std::vector<Canvas*> inDrawOrder(const Engine& engine);
    // The shown widgets under this canvas, in drawing order (parents before children, later
    // siblings over earlier ones).
    std::vector<Widget*> widgetsInDrawOrder() const;

    struct Placed {
        Widget* widget;
        Widget::Rect rect;
    };
    // The shown widgets in drawing order with their screen rectangles, laid out in one walk
    // (what the desktop draws and the widget input hits).
    std::vector<Placed> layout(Vec2 screen) const;

protected:
    void enabled() override;
    void disabled() override;

private:
    void place(const SceneObject& o, const Widget::Layout& parent, Vec2 screen,
               std::vector<Placed>& out) const;
};

}  // namespace sl
