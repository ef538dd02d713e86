/*
 * Turns pointer reports into button presses, hover changes and slider drags. A press finds the
 * topmost catching widget, climbs from it to a control and is remembered under the pointer's id;
 * moves and the release then go to that control, not to whatever lies under the pointer by then.
 * Positions are tested against the layout for the current screen size, so that size has to be set
 * before the reports that rely on it. Controls are kept as Refs, since they may be destroyed
 * between two reports.
 */
#include "platform/ui/widget_input.h"

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/slider.h"
#include "platform/ui/widget.h"

namespace sl {
namespace {

// The control that takes a press on `hit`: on its own object or its nearest parent, so a
// press on a button's label reaches the button.
template <class T>
T* controlFor(Widget* hit) {
    if (!hit) return nullptr;
    for (SceneObject* o = &hit->object(); o; o = o->parent()) {
        if (T* t = o->getComponent<T>()) return t->shown() ? t : nullptr;
        // The nearest control wins even when it is of the other kind: a slider inside a button
        // hides that button from presses on the slider.
        if (o->getComponent<Button>() || o->getComponent<Slider>()) return nullptr;
        if (o->getComponent<Canvas>()) return nullptr;
    }
    return nullptr;
}

}  // namespace

WidgetInput::WidgetInput(Engine& engine) : engine_(engine) {}

void WidgetInput::setScreenSize(Vec2 size) {
    if (size.x > 0 && size.y > 0) screen_ = size;
}

Widget* WidgetInput::widgetAt(Vec2 screen) const {
    auto canvases = Canvas::inDrawOrder(engine_);
    // Both lists run in drawing order, so they are walked in reverse to meet the topmost widget
    // first.
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        auto placed = (*c)->layout(screen_);
        for (auto p = placed.rbegin(); p != placed.rend(); ++p) {
            if (p->widget->raycastTarget && p->rect.contains(screen)) return p->widget;
        }
    }
    return nullptr;
}

Button* WidgetInput::buttonAt(Vec2 screen) const {
    return controlFor<Button>(widgetAt(screen));
}

Slider* WidgetInput::sliderAt(Vec2 screen) const {
    return controlFor<Slider>(widgetAt(screen));
}

bool WidgetInput::capturing(int pointerId) const {
    auto it = presses_.find(pointerId);
    return it != presses_.end() && (it->second.button || it->second.slider);
}

void WidgetInput::pointerDown(Vec2 position, int pointerId) {
    report(PointerKind::Down, position, pointerId);
    Widget* hit = widgetAt(position);
    Press press;
    if (Button* b = controlFor<Button>(hit); b && b->canPress()) {
        press.button = b;
        b->setHovered(true);
        b->pointerWentDown();
    } else if (Slider* s = controlFor<Slider>(hit); s && s->interactable) {
        press.slider = s;
        s->dragTo(position, screen_);
    }
    // Stored even when no control was hit, so that later moves of this held pointer do not count
    // as hovering.
    presses_[pointerId] = press;
}

void WidgetInput::pointerMove(Vec2 position, int pointerId) {
    report(PointerKind::Move, position, pointerId);
    auto it = presses_.find(pointerId);
    if (it == presses_.end()) {
        if (pointerId == 0) hover(position);
        return;
    }
    if (Slider* s = it->second.slider.get()) s->dragTo(position, screen_);
    if (Button* b = it->second.button.get()) b->setHovered(buttonAt(position) == b);
}

void WidgetInput::pointerUp(Vec2 position, int pointerId) {
    report(PointerKind::Up, position, pointerId);
    auto it = presses_.find(pointerId);
    if (it == presses_.end()) return;
    // Copied and erased before any listener runs, because a listener may replace the scene and
    // clear the map.
    Press press = it->second;
    presses_.erase(it);
    Button* b = press.button.get();
    if (!b) return;
    b->pointerWentUp();
    // Listeners of the release may have hidden or destroyed the button.
    if (press.button && buttonAt(position) == b) b->press();
    // Only the mouse, id 0, can rest over a button after the release; a finger has left the
    // screen.
    if (press.button) b->setHovered(pointerId == 0 && buttonAt(position) == b);
}

void WidgetInput::pointerCancel(int pointerId) {
    report(PointerKind::Cancel, {}, pointerId);
    auto it = presses_.find(pointerId);
    if (it == presses_.end()) return;
    Press press = it->second;
    presses_.erase(it);
    if (Button* b = press.button.get()) {
        b->setHovered(false);
        b->pointerWentUp();
    }
}

void WidgetInput::hover(Vec2 position) {
    Button* now = buttonAt(position);
    if (Button* before = hovered_.get(); before && before != now) before->setHovered(false);
    if (now) now->setHovered(true);
    hovered_ = now;
}

void WidgetInput::sceneReplaced() {
    presses_.clear();
    hovered_.reset();
}

}  // namespace sl
