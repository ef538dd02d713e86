#pragma once

#include <SDL.h>

#include <array>
#include <map>
#include <memory>
#include <set>

#include "platform/core/math.h"
#include "platform/desktop/gamepads.h"
#include "platform/desktop/touch_controls.h"
#include "platform/media/input.h"

namespace sl {
class Engine;
class WidgetInput;
}  // namespace sl

namespace sl::desktop {

// Whether the world wants the mouse for looking: a player in the scene, time running and no
// panel up that needs the pointer (pause, end of match, loading, a dialog).
bool worldWantsMouse(const Engine& engine);

// Turns the window's SDL events into the frame's Input: keyboard and mouse, gamepads and
// fingers. Pointer presses on buttons and sliders go to the widget input; the rest of the
// pointer steers the game. The mouse is captured (relative mode, cursor hidden) by a click into
// the world while playing, and let go by Esc or as soon as play stops (paused, a panel up);
// when play comes back after a stop that took a captured mouse, the mouse is taken again.
class InputRouter {
public:
    struct Frame {
        bool playing = false;        // see worldWantsMouse
        bool touchControls = false;  // the on-screen controls are shown
        bool mouseAsFinger = false;  // with forced touch controls the mouse plays a finger
        WidgetInput* widgets = nullptr;
        Vec2 screen{1280, 720};     // drawable pixels
        Vec2 pixelsPerPoint{1, 1};  // drawable pixels per window coordinate
    };

    InputRouter();

    // Before the frame's events.
    void begin(const Frame& frame);
    void handle(const SDL_Event& e);
    // After the events: held keys, sticks, drags and the pointer into Input.
    void finish(float dt);
    // Lets go of everything held (focus lost, console opened): no key stays stuck down.
    void releaseAll();

    bool mouseCaptured() const { return captured_; }
    // A finger was the last device used (or the mouse plays a finger): the touch controls show.
    bool touchInUse() const { return touchInUse_ || frame_.mouseAsFinger; }
    // Play is on, the mouse is free and nothing else steers: the screen says "click to look".
    bool lookHint() const { return frame_.playing && !captured_ && !frame_.touchControls; }
    const TouchControls& touch() const { return touch_; }
    const std::shared_ptr<Gamepads>& gamepads() const { return pads_; }

    // Degrees of turn per pixel of captured mouse movement.
    float mouseDegreesPerPixel = 0.12f;

private:
    enum Held { Forward, Back, Left, Right, Run, LeanLeft, LeanRight, kHeldCount };

    void key(const SDL_KeyboardEvent& k, bool down);
    void mouseButton(const SDL_MouseButtonEvent& b, bool down);
    void mouseMotion(const SDL_MouseMotionEvent& m);
    void wheel(const SDL_MouseWheelEvent& w);
    void fingerDown(int id, Vec2 p);
    void fingerMove(int id, Vec2 p, Vec2 delta);
    void fingerUp(int id, Vec2 p);
    int fingerSlot(SDL_FingerID id, bool allocate);
    Vec2 windowToScreen(int x, int y) const;
    Vec2 touchToScreen(float x, float y) const;
    bool overControl(Vec2 p) const;

    // Held actions are written only when this router's view of them changes, so a hold that a
    // HUD control wrote (the game's own fire button) is not undone the next frame.
    struct Holds {
        bool fire = false, aim = false, run = false, leanLeft = false, leanRight = false;
    };
    void writeHolds(InputActions& a, const Holds& now);
    void noteDevice(const SDL_Event& e);

    Frame frame_;
    Holds written_;
    std::array<bool, kHeldCount> held_{};
    bool captured_ = false;
    bool touchInUse_ = false;
    bool escaped_ = false;             // Esc let a captured mouse go; a pause may follow
    bool takeBack_ = false;            // a stop of play took a captured mouse: take it back after
    bool fire_ = false, aim_ = false;  // mouse buttons pressed while captured
    bool fireTapped_ = false;          // a press this frame, held or not: a quick tap still shoots
    bool leftDown_ = false;
    bool pressOnControl_ = false;  // the left button went down on a widget
    Vec2 mousePosition_;
    Vec2 mouseLook_, drag_;
    TouchControls touch_;
    std::map<SDL_FingerID, int> fingerSlots_;
    std::set<int> widgetFingers_;   // fingers (and the mouse, -1) pressing widgets
    std::set<int> controlFingers_;  // of those, the ones that landed on a button or slider
    std::shared_ptr<Gamepads> pads_;
};

}  // namespace sl::desktop
