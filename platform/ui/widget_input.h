#pragma once

#include <functional>
#include <map>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/service.h"

namespace sl {

class Button;
class Engine;
class Slider;
class Widget;

// Routes pointer and touch presses to the widgets: engine.service<WidgetInput>(). The desktop
// (or a test, or the bot) reports each pointer by id (0 the mouse, 1.. the fingers; a touch
// reported here must not also be reported as the mouse). The topmost shown widget that
// catches the pointer decides: canvases by sortOrder, later siblings over earlier ones, and the
// Button or Slider on that widget or its nearest parent takes the press. A button is pressed
// when the pointer comes up over the same button, so dragging off cancels; a slider follows
// the pointer while it is held.
class WidgetInput : public Service {
public:
    explicit WidgetInput(Engine& engine);

    void setScreenSize(Vec2 size);
    Vec2 screenSize() const { return screen_; }

    void pointerDown(Vec2 position, int pointerId = 0);
    void pointerMove(Vec2 position, int pointerId = 0);
    void pointerUp(Vec2 position, int pointerId = 0);
    // The pointer went away (focus lost, touch cancelled): no click.
    void pointerCancel(int pointerId = 0);

    // Every pointer report as it comes, before it reaches a widget (a recording of the run).
    enum class PointerKind { Down, Move, Up, Cancel };
    struct PointerReport {
        PointerKind kind;
        Vec2 position;
        int pointerId;
        Vec2 screen;
    };
    void setObserver(std::function<void(const PointerReport&)> observer) {
        observer_ = std::move(observer);
    }

    // The topmost shown widget that catches the pointer at `screen`, or nullptr.
    Widget* widgetAt(Vec2 screen) const;
    // The button that a press at `screen` would reach, or nullptr.
    Button* buttonAt(Vec2 screen) const;
    Slider* sliderAt(Vec2 screen) const;
    // Whether a widget catches the pointer there (the game then ignores it as a look drag).
    bool overWidget(Vec2 screen) const { return widgetAt(screen) != nullptr; }
    // Whether the pointer went down on a widget and is still held.
    bool capturing(int pointerId = 0) const;

    void sceneReplaced() override;

private:
    struct Press {
        Ref<Button> button;
        Ref<Slider> slider;
    };
    void hover(Vec2 position);

    Engine& engine_;
    Vec2 screen_{1280, 720};
    std::map<int, Press> presses_;
    Ref<Button> hovered_;
    std::function<void(const PointerReport&)> observer_;

    void report(PointerKind kind, Vec2 position, int pointerId) {
        if (observer_) observer_({kind, position, pointerId, screen_});
    }
};

}  // namespace sl
