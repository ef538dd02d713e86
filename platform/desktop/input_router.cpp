/*
 * Merges keyboard, mouse, touch and gamepad events into one input state per frame. A frame runs
 * begin, then handle for its events, then finish: begin settles who has the mouse and which touch
 * buttons show, handle records holds and movement or sets one-shot actions directly, and finish
 * combines the rest and writes it out. A pointer press goes to the captured view, to the widgets
 * or to the touch controls, and the finger sets remember that choice until the finger lifts.
 * Positions are in drawable pixels with y up, so SDL's coordinates are flipped on the way in.
 */
#include "platform/desktop/input_router.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/kit/kit_scene.h"
#include "platform/media/settings.h"
#include "platform/ui/pointer_panel.h"
#include "platform/ui/widget_input.h"

namespace sl::desktop {
namespace {

constexpr int kMouse = 0;         // the widget input's pointer id of the mouse
constexpr int kMouseFinger = -1;  // the mouse standing in for a finger
// Off the field, the right stick drags like a finger: drag units per degree of stick look.
constexpr float kStickDragPerDegree = 0.2f;

// Pairs a key with the action field it sets through a pointer to member, so another one-shot key
// needs just a new row in the table.
struct PressedKey {
    SDL_Scancode key;
    bool InputActions::*action;
};
constexpr PressedKey kPressedKeys[] = {
    {SDL_SCANCODE_SPACE, &InputActions::jump}, {SDL_SCANCODE_R, &InputActions::reload},
    {SDL_SCANCODE_C, &InputActions::crouch},   {SDL_SCANCODE_Z, &InputActions::prone},
    {SDL_SCANCODE_G, &InputActions::grenade},  {SDL_SCANCODE_F, &InputActions::use},
};

}  // namespace

bool worldWantsMouse(const Engine& engine) {
    return Time::timeScale() > 0 && kitscene::findPlayer(engine) && !PointerPanel::anyShown(engine);
}

InputRouter::InputRouter() : pads_(std::make_shared<Gamepads>()) {}

void InputRouter::begin(const Frame& frame) {
    // Stored first because overControl, used further down, reads the widgets from frame_.
    frame_ = frame;
    touch_.setScreen(frame.screen);
    const PlayerSettings& settings = Settings::get();
    touch_.sizeScale = settings.touchStickSize;
    touch_.opacity = settings.touchStickOpacity;
    if (frame.mouseAsFinger) {
        captured_ = takeBack_ = escaped_ = false;
    } else if (!frame.playing) {
        // Esc frees the mouse before the pause it asks for shows up as a stop of play, so escaped_
        // counts here like a mouse that is still captured. takeBack_ then waits through the whole
        // stop.
        if (captured_ || escaped_) takeBack_ = true;
        captured_ = escaped_ = false;
    } else if (takeBack_) {
        captured_ = true;
        takeBack_ = false;
        // Drops button state left from before the stop, so resuming does not fire or aim by
        // itself.
        fire_ = aim_ = fireTapped_ = false;
    }
    // Controls that vanish mid-press would leave the stick pushed for good.
    if (!frame.touchControls) touch_.releaseAll();
    if (frame.touchControls) {
        // A touch button whose centre lies under a widget's button or slider is hidden. This is
        // checked every frame, so it comes back when the widget goes.
        for (int i = 0; i < TouchControls::kButtonCount; ++i) {
            const auto b = static_cast<TouchControls::Button>(i);
            touch_.setShown(b, !overControl(touch_.button(b).centre));
        }
    }
}

// The touch controls follow the device last used: a finger brings them, the mouse or a pad
// takes them away.
void InputRouter::noteDevice(const SDL_Event& e) {
    // About half of an axis's full range of 32767, so a stick that rests slightly off centre does
    // not hide the touch controls.
    constexpr int kStickPushed = 16000;
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
            touchInUse_ = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a touch as a mouse event carrying this id; counting it as the
            // mouse would hide the controls under the finger using them.
            if (e.button.which != SDL_TOUCH_MOUSEID) touchInUse_ = false;
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) touchInUse_ = false;
            break;
        case SDL_CONTROLLERBUTTONDOWN:
            touchInUse_ = false;
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (std::abs(e.caxis.value) > kStickPushed) touchInUse_ = false;
            break;
        default:
            break;
    }
}

void InputRouter::handle(const SDL_Event& e) {
    noteDevice(e);
    InputActions& a = Input::actions();
    switch (e.type) {
        case SDL_KEYDOWN:
            key(e.key, true);
            break;
        case SDL_KEYUP:
            key(e.key, false);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // The same touch arrives as a finger event too, so handling its mouse copy would press
            // twice.
            if (e.button.which != SDL_TOUCH_MOUSEID) mouseButton(e.button, true);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID) mouseButton(e.button, false);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) mouseMotion(e.motion);
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID) wheel(e.wheel);
            break;
        case SDL_FINGERDOWN:
            // A slot is handed out on the press alone. Motion and release just look it up, so a
            // finger forgotten by releaseAll is ignored until it touches down again.
            fingerDown(fingerSlot(e.tfinger.fingerId, true),
                       touchToScreen(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            if (int slot = fingerSlot(e.tfinger.fingerId, false); slot > 0) {
                // SDL gives finger movement as a fraction of the window with y down, hence the
                // scaling by the screen and the minus sign.
                fingerMove(slot, touchToScreen(e.tfinger.x, e.tfinger.y),
                           {e.tfinger.dx * frame_.screen.x, -e.tfinger.dy * frame_.screen.y});
            }
            break;
        case SDL_FINGERUP:
            if (int slot = fingerSlot(e.tfinger.fingerId, false); slot > 0) {
                fingerUp(slot, touchToScreen(e.tfinger.x, e.tfinger.y));
                // Freed after fingerUp has used it, so that the next finger can take the slot.
                fingerSlots_.erase(e.tfinger.fingerId);
            }
            break;
        default:
            pads_->handle(e, a);
            break;
    }
}

void InputRouter::key(const SDL_KeyboardEvent& k, bool down) {
    const SDL_Scancode code = k.keysym.scancode;
    switch (code) {
        case SDL_SCANCODE_W:
        case SDL_SCANCODE_UP:
            held_[Forward] = down;
            return;
        case SDL_SCANCODE_S:
        case SDL_SCANCODE_DOWN:
            held_[Back] = down;
            return;
        case SDL_SCANCODE_A:
        case SDL_SCANCODE_LEFT:
            held_[Left] = down;
            return;
        case SDL_SCANCODE_D:
        case SDL_SCANCODE_RIGHT:
            held_[Right] = down;
            return;
        case SDL_SCANCODE_LSHIFT:
        case SDL_SCANCODE_RSHIFT:
            held_[Run] = down;
            return;
        case SDL_SCANCODE_Q:
            held_[LeanLeft] = down;
            return;
        case SDL_SCANCODE_E:
            held_[LeanRight] = down;
            return;
        default:
            break;
    }
    // Held keys have returned by now. What follows acts once per press, so auto-repeat and
    // releases are dropped and holding R does not keep asking for a reload.
    if (!down || k.repeat) return;
    InputActions& a = Input::actions();
    if (code == SDL_SCANCODE_ESCAPE) {
        a.pause = true;
        // Must be read before captured_ is cleared; begin uses it to give the mouse back after the
        // pause.
        escaped_ = captured_;
        captured_ = false;
        return;
    }
    // Scancodes 1 to 9 are consecutive, so key 1 gives weapon 0 and key 9 gives weapon 8.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9) {
        a.weaponKey = static_cast<int>(code - SDL_SCANCODE_1);
        return;
    }
    for (const PressedKey& p : kPressedKeys)
        if (p.key == code) a.*(p.action) = true;
}

// False when the frame has no widgets, so callers need no null check of their own.
bool InputRouter::overControl(Vec2 p) const {
    return frame_.widgets && (frame_.widgets->buttonAt(p) || frame_.widgets->sliderAt(p));
}

void InputRouter::mouseButton(const SDL_MouseButtonEvent& b, bool down) {
    const Vec2 p = windowToScreen(b.x, b.y);
    if (captured_) {
        if (b.button == SDL_BUTTON_LEFT) {
            fire_ = down;
            // Stays set even if the release comes in the same frame; finish reads and clears it.
            fireTapped_ = fireTapped_ || down;
        }
        if (b.button == SDL_BUTTON_RIGHT) aim_ = down;
        return;
    }
    if (b.button != SDL_BUTTON_LEFT) return;
    leftDown_ = down;
    // Dragging a slider or pressing a button is not a drag of the view behind it.
    pressOnControl_ = down && overControl(p);
    mousePosition_ = p;
    Input::setPointer(p, down);
    if (frame_.mouseAsFinger && frame_.touchControls) {
        down ? fingerDown(kMouseFinger, p) : fingerUp(kMouseFinger, p);
        return;
    }
    // A release is passed on wherever it happens, so a widget that was pressed hears about it even
    // when the pointer has moved off.
    if (!down) {
        if (frame_.widgets) frame_.widgets->pointerUp(p, kMouse);
        return;
    }
    // A click into the world takes the mouse for looking; it does not fire too.
    if (frame_.playing && !overControl(p)) {
        captured_ = true;
        escaped_ = false;
        fire_ = aim_ = fireTapped_ = false;
        // The matching release will arrive while captured and never reach leftDown_, so the press
        // is withdrawn here, from the pointer as well.
        leftDown_ = false;
        Input::setPointer(p, false);
        return;
    }
    if (frame_.widgets) frame_.widgets->pointerDown(p, kMouse);
}

void InputRouter::mouseMotion(const SDL_MouseMotionEvent& m) {
    const Vec2 delta{m.xrel * frame_.pixelsPerPoint.x, -m.yrel * frame_.pixelsPerPoint.y};
    if (captured_) {
        // Kept in degrees before sensitivity, which finish applies: 100 pixels at 0.12 make 12
        // degrees.
        mouseLook_ = mouseLook_ + delta * mouseDegreesPerPixel;
        drag_ = drag_ + delta;
        return;
    }
    const Vec2 p = windowToScreen(m.x, m.y);
    mousePosition_ = p;
    Input::setPointer(p, leftDown_);
    if (frame_.mouseAsFinger && frame_.touchControls && leftDown_) {
        fingerMove(kMouseFinger, p, delta);
        return;
    }
    if (leftDown_ && !pressOnControl_) drag_ = drag_ + delta;
    if (frame_.widgets) frame_.widgets->pointerMove(p, kMouse);
}

void InputRouter::wheel(const SDL_MouseWheelEvent& w) {
    InputActions& a = Input::actions();
    // A flipped wheel reports the opposite sign, so it is turned back before choosing a direction.
    const int y = w.direction == SDL_MOUSEWHEEL_FLIPPED ? -w.y : w.y;
    if (y < 0) a.nextWeapon = true;
    if (y > 0) a.previousWeapon = true;
}

void InputRouter::fingerDown(int id, Vec2 p) {
    Input::setPointer(p, true);
    // Without touch controls every finger goes to the widgets, even over empty space. Such a
    // finger is left out of controlFingers_, so its movement still counts as a drag.
    const bool toWidgets = !frame_.touchControls || overControl(p);
    if (toWidgets) {
        widgetFingers_.insert(id);
        if (overControl(p)) controlFingers_.insert(id);
        if (frame_.widgets) frame_.widgets->pointerDown(p, id < 0 ? kMouse : id);
        return;
    }
    touch_.fingerDown(id, p);
}

void InputRouter::fingerMove(int id, Vec2 p, Vec2 delta) {
    Input::setPointer(p, true);
    // A finger taken by the touch controls stays theirs until it lifts, wherever it moves, and
    // adds no drag here.
    if (touch_.owns(id)) {
        touch_.fingerMove(id, p);
        return;
    }
    if (!controlFingers_.count(id)) drag_ = drag_ + delta;
    if (frame_.widgets && widgetFingers_.count(id))
        frame_.widgets->pointerMove(p, id < 0 ? kMouse : id);
}

void InputRouter::fingerUp(int id, Vec2 p) {
    Input::setPointer(p, false);
    if (touch_.owns(id)) {
        touch_.fingerUp(id);
        return;
    }
    controlFingers_.erase(id);
    // erase returns how many entries it removed, so the widgets get a release just for fingers
    // whose press they were given.
    if (widgetFingers_.erase(id) && frame_.widgets)
        frame_.widgets->pointerUp(p, id < 0 ? kMouse : id);
}

// Returns the finger's slot, or 0 for an unknown finger when not allocating. A new finger takes
// the lowest free slot: with 1 and 2 in use and 1 lifted, the next one gets 1 again.
int InputRouter::fingerSlot(SDL_FingerID id, bool allocate) {
    if (auto it = fingerSlots_.find(id); it != fingerSlots_.end()) return it->second;
    if (!allocate) return 0;
    int slot = 1;
    auto taken = [this](int s) {
        return std::any_of(fingerSlots_.begin(), fingerSlots_.end(),
                           [s](const auto& f) { return f.second == s; });
    };
    while (taken(slot))
        ++slot;
    fingerSlots_[id] = slot;
    return slot;
}

// Window coordinates run down from the top. At 2 pixels per point on a 1440-pixel-high screen, y =
// 100 becomes 1440 - 200 = 1240.
Vec2 InputRouter::windowToScreen(int x, int y) const {
    return {static_cast<float>(x) * frame_.pixelsPerPoint.x,
            frame_.screen.y - static_cast<float>(y) * frame_.pixelsPerPoint.y};
}

Vec2 InputRouter::touchToScreen(float x, float y) const {
    return {x * frame_.screen.x, (1.0f - y) * frame_.screen.y};
}

void InputRouter::releaseAll() {
    // written_ is left as it is, so the next finish sees the holds change and writes their release
    // into Input.
    held_.fill(false);
    fire_ = aim_ = fireTapped_ = false;
    if (leftDown_ && frame_.widgets) frame_.widgets->pointerCancel(kMouse);
    leftDown_ = false;
    // Widgets get a cancel because no finger was really lifted. This has to run before the set is
    // cleared.
    for (int f : widgetFingers_)
        if (frame_.widgets) frame_.widgets->pointerCancel(f < 0 ? kMouse : f);
    widgetFingers_.clear();
    controlFingers_.clear();
    fingerSlots_.clear();
    touch_.releaseAll();
    mouseLook_ = drag_ = {};
    // takeBack_ goes too, so after this the mouse is captured again by a click, not by itself.
    captured_ = escaped_ = takeBack_ = false;
    Input::setPointer(mousePosition_, false);
}

void InputRouter::writeHolds(InputActions& a, const Holds& now) {
    auto write = [](bool& field, bool value, bool& last) {
        // Writes on a change alone: a press writes true once, its release false once, and the
        // frames between leave the field to others.
        if (value != last) field = value;
        last = value;
    };
    write(a.fire, now.fire, written_.fire);
    write(a.aim, now.aim, written_.aim);
    write(a.run, now.run, written_.run);
    write(a.leanLeft, now.leanLeft, written_.leanLeft);
    write(a.leanRight, now.leanRight, written_.leanRight);
}

void InputRouter::finish(float dt) {
    Input::setTouchInUse(touchInUse());
    InputActions& a = Input::actions();
    // The devices' view of this frame, gathered apart from what others wrote into Input.
    InputActions devices;
    // Opposite keys cancel out, so A and D together give 0.
    devices.move = {static_cast<float>(held_[Right]) - static_cast<float>(held_[Left]),
                    static_cast<float>(held_[Forward]) - static_cast<float>(held_[Back])};
    // Diagonal keys walk no faster than straight ones.
    if (devices.move.length() > 1) devices.move = devices.move * (1.0f / devices.move.length());
    devices.run = held_[Run];
    devices.leanLeft = held_[LeanLeft];
    devices.leanRight = held_[LeanRight];
    // A tap pressed and released between two frames still fires for this one frame.
    devices.fire = captured_ && (fire_ || fireTapped_);
    fireTapped_ = false;
    devices.aim = captured_ && aim_;
    const PlayerSettings& settings = Settings::get();
    // The pads, and the touch controls below, work on `devices` before it is copied, so whatever
    // they set there goes through the same merge as the keys.
    const Vec2 stickLook = pads_->poll(devices, dt);
    // Each device is scaled by its own sensitivity before the sum; the inversion below then
    // applies to all of them alike.
    Vec2 look = mouseLook_ * settings.mouseSensitivity + stickLook * settings.gamepadSensitivity;
    if (frame_.touchControls) {
        look = look + touch_.apply(devices) * settings.touchSensitivity;
        drag_ = drag_ + touch_.takeDrag();
    }
    if (settings.invertY) look.y = -look.y;
    if (!frame_.playing)
        drag_ = drag_ + stickLook * (kStickDragPerDegree * settings.gamepadSensitivity);
    a.move = devices.move;
    writeHolds(a, {devices.fire, devices.aim, devices.run, devices.leanLeft, devices.leanRight});
    // One-shot actions are or-ed in, so one already set this frame by a key event or by other code
    // is kept.
    a.reload = a.reload || devices.reload;
    a.grenade = a.grenade || devices.grenade;
    a.use = a.use || devices.use;
    a.look = a.look + look;
    mouseLook_ = {};
    // Drags are measured on a 720-pixel-high screen whatever the window's size.
    Input::setDrag(drag_ * (720.0f / std::max(frame_.screen.y, 1.0f)));
    // Cleared once reported, so each movement counts for one frame. On a 1440-pixel-high screen,
    // 100 pixels of drag were reported as 50.
    drag_ = {};
}

}  // namespace sl::desktop
