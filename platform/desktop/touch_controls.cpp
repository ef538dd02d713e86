/*
 * Turns finger events into stick, look and button state that the game reads frame by frame. A
 * finger gets its role when it lands and keeps it until it lifts, whatever it slides over; its
 * moves then feed the stick position or the look and drag sums. apply() merges the state into the
 * given actions and empties the taps and the look sum, while takeDrag() empties the drag sum on
 * its own. Button places and sizes are scaled on use, so they follow a new screen size at once.
 */
#include "platform/desktop/touch_controls.h"

#include <algorithm>

namespace sl::desktop {
namespace {

constexpr float kStickRadius = 80;  // reference pixels

// Reference-pixel centres from the bottom-right corner, and radii.
struct ButtonPlace {
    Vec2 fromCorner;
    float radius;
};
// Indexed by the value of Button, so the rows must keep the enum's order. On a 1280x720 screen at
// size 1, fire is centred at (1130, 150).
constexpr std::array<ButtonPlace, TouchControls::kButtonCount> kButtons{{
    {{150, 150}, 72},  // fire: under the right thumb
    {{300, 110}, 50},  // aim
    {{120, 300}, 44},  // reload
    {{250, 250}, 44},  // grenade
    {{380, 230}, 44},  // use
}};

}  // namespace

// An empty size is ignored and the last good one stays, because look and stick divide by the scale
// derived from it.
void TouchControls::setScreen(Vec2 size) {
    if (size.x > 0 && size.y > 0) screen_ = size;
}

TouchControls::Circle TouchControls::button(Button b) const {
    const ButtonPlace& p = kButtons[static_cast<std::size_t>(b)];
    const float s = controlScale();
    return {{screen_.x - p.fromCorner.x * s, p.fromCorner.y * s}, p.radius * s};
}

int TouchControls::buttonAt(Vec2 p) const {
    for (int i = 0; i < kButtonCount; ++i) {
        const auto b = static_cast<Button>(i);
        if (shown(b) && button(b).contains(p)) return i;
    }
    return -1;
}

bool TouchControls::fingerDown(int finger, Vec2 p) {
    // An id that lands again without having lifted is released first, so it cannot keep the stick
    // claimed under its old role.
    if (owns(finger)) fingerUp(finger);
    Finger f;
    f.last = p;
    if (int b = buttonAt(p); b >= 0) {
        f.role = Role::Button;
        f.button = b;
        // Latched, so a reload, grenade or use press that lifts again before the next apply()
        // still counts.
        tapped_[static_cast<std::size_t>(b)] = true;
        if (static_cast<Button>(b) == Button::Aim) aim_ = !aim_;
    } else if (p.x < screen_.x * 0.5f) {
        // A second thumb on the left half while one steers looks instead.
        if (stickFinger_ >= 0) {
            f.role = Role::Look;
        } else {
            f.role = Role::Stick;
            stickFinger_ = finger;
            stickCentre_ = stickPosition_ = p;
        }
    } else {
        f.role = Role::Look;
    }
    fingers_[finger] = f;
    return true;
}

void TouchControls::fingerMove(int finger, Vec2 p) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;
    Finger& f = it->second;
    const Vec2 delta = p - f.last;
    f.last = p;
    if (f.role == Role::Stick) {
        stickPosition_ = p;
        drag_ = drag_ + delta;
    } else if (f.role == Role::Look) {
        // Dividing by the screen scale makes a drag turn equally far on any resolution: 100 pixels
        // give 30 degrees at height 720 and 15 at height 1440.
        look_ = look_ + delta * (lookDegreesPerPixel / scale());
        drag_ = drag_ + delta;
    }
}

void TouchControls::fingerUp(int finger) {
    auto it = fingers_.find(finger);
    if (it == fingers_.end()) return;
    if (finger == stickFinger_) stickFinger_ = -1;
    fingers_.erase(it);
}

void TouchControls::releaseAll() {
    fingers_.clear();
    stickFinger_ = -1;
    look_ = drag_ = {};
    tapped_.fill(false);
}

Vec2 TouchControls::stickVector() const {
    if (stickFinger_ < 0) return {};
    const Vec2 d = (stickPosition_ - stickCentre_) * (1.0f / (kStickRadius * controlScale()));
    const float l = d.length();
    // Proportional inside the circle, cut to length 1 outside: at scale 1, 40 pixels off centre
    // give 0.5 and 160 give 1.
    return l > 1 ? d * (1.0f / l) : d;
}

TouchControls::Circle TouchControls::stickBase() const {
    const float s = controlScale();
    if (stickFinger_ >= 0) return {stickCentre_, kStickRadius * s};
    // Where the thumb usually rests, drawn faintly while nobody steers.
    return {{200 * s, 200 * s}, kStickRadius * s};
}

Vec2 TouchControls::stickKnob() const {
    const Circle base = stickBase();
    return base.centre + stickVector() * base.radius;
}

bool TouchControls::held(Button b) const {
    for (const auto& [id, f] : fingers_)
        if (f.role == Role::Button && f.button == static_cast<int>(b)) return true;
    return false;
}

Vec2 TouchControls::apply(InputActions& a) {
    if (stickFinger_ >= 0) {
        const Vec2 m = stickVector();
        a.move = {std::clamp(a.move.x + m.x, -1.0f, 1.0f), std::clamp(a.move.y + m.y, -1.0f, 1.0f)};
    }
    a.fire = a.fire || held(Button::Fire);
    a.aim = a.aim || aim_;
    auto tapped = [this](Button b) { return tapped_[static_cast<std::size_t>(b)]; };
    a.reload = a.reload || tapped(Button::Reload);
    a.grenade = a.grenade || tapped(Button::Grenade);
    a.use = a.use || tapped(Button::Use);
    // Cleared once read, so a tap acts in one frame only.
    tapped_.fill(false);
    const Vec2 look = look_;
    look_ = {};
    return look;
}

Vec2 TouchControls::takeDrag() {
    const Vec2 d = drag_;
    drag_ = {};
    return d;
}

}  // namespace sl::desktop
