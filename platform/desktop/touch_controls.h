#pragma once

#include <array>
#include <map>

#include "platform/core/math.h"
#include "platform/media/input.h"

namespace sl::desktop {

// The on-screen controls of a phone: a move stick wherever the left thumb lands, a look drag
// on the right half, and round fire, aim, reload, grenade and use buttons at the bottom
// right. Positions are screen pixels with the origin at the bottom left, like the widgets.
// No drawing here (the HUD overlay paints them), so the logic runs in tests without a window.
class TouchControls {
public:
    enum class Button { Fire, Aim, Reload, Grenade, Use };
    static constexpr int kButtonCount = 5;

    struct Circle {
        Vec2 centre;
        float radius = 0;
        bool contains(Vec2 p) const { return (p - centre).length() <= radius; }
    };

    void setScreen(Vec2 size);
    Vec2 screen() const { return screen_; }
    // Screen pixels per reference pixel (a 720-pixel-high layout).
    float scale() const { return screen_.y / 720.0f; }
    // The player's size of the stick and buttons, on top of the screen's scale.
    float controlScale() const { return scale() * sizeScale; }

    Circle button(Button b) const;
    // The game's HUD may carry its own control where one of these sits: then this one is
    // neither drawn nor pressed.
    void setShown(Button b, bool shown) { shown_[static_cast<std::size_t>(b)] = shown; }
    bool shown(Button b) const { return shown_[static_cast<std::size_t>(b)]; }
    // The shown button under `p`, or -1.
    int buttonAt(Vec2 p) const;
    // Whether a finger landing at `p` belongs to these controls (a button, the stick half or
    // the look half). The caller asks the widgets first.
    bool fingerDown(int finger, Vec2 p);
    void fingerMove(int finger, Vec2 p);
    void fingerUp(int finger);
    void releaseAll();
    bool owns(int finger) const { return fingers_.count(finger) != 0; }

    // Writes this frame's stick, held buttons and taps into `a`, and returns the look drag in
    // degrees (x yaw right, y pitch up) gathered since the last call.
    Vec2 apply(InputActions& a);
    // Pointer movement of look and stick fingers since the last call, in screen pixels.
    Vec2 takeDrag();

    // For painting.
    bool stickActive() const { return stickFinger_ >= 0; }
    Circle stickBase() const;  // where the thumb landed (a resting place when none)
    Vec2 stickKnob() const;
    bool held(Button b) const;
    bool aimToggled() const { return aim_; }

    // Degrees of turn per reference pixel of a look drag.
    float lookDegreesPerPixel = 0.3f;
    static constexpr float kDefaultOpacity = 0.6f;
    float sizeScale = 1.0f;
    float opacity = kDefaultOpacity;  // how strongly the controls are drawn

private:
    enum class Role { Stick, Look, Button };
    struct Finger {
        Role role = Role::Look;
        int button = -1;
        Vec2 last;
    };
    Vec2 stickVector() const;

    Vec2 screen_{1280, 720};
    std::map<int, Finger> fingers_;
    int stickFinger_ = -1;
    Vec2 stickCentre_, stickPosition_;
    Vec2 look_, drag_;
    bool aim_ = false;  // a tap toggles aiming: holding a thumb on it all fight long is tiring
    std::array<bool, kButtonCount> tapped_{};
    std::array<bool, kButtonCount> shown_{true, true, true, true, true};
};

}  // namespace sl::desktop
