#include "platform/media/input.h"

namespace sl {
namespace {

struct InputState {
    InputActions actions;
    Vec2 drag;
    Vec2 pointer;
    bool pointerDown = false;
    bool touchInUse = false;
    Vec2 screen{1280, 720};
};

InputState& state() {
    static InputState s;
    return s;
}

}  // namespace

InputActions& Input::actions() {
    return state().actions;
}

void Input::endFrame() {
    InputActions& a = state().actions;
    a.look = {};
    a.jump = a.reload = a.crouch = a.prone = false;
    a.nextWeapon = a.previousWeapon = false;
    a.selectSlot = a.weaponKey = -1;
    a.grenade = a.use = a.pause = false;
    state().drag = {};
}

float Input::axis(std::string_view name) {
    if (name == "Mouse X") return state().drag.x;
    if (name == "Mouse Y") return state().drag.y;
    return 0.0f;
}

void Input::setDrag(Vec2 delta) {
    state().drag = delta;
}

Vec2 Input::pointerPosition() {
    return state().pointer;
}

bool Input::pointerDown() {
    return state().pointerDown;
}

void Input::setPointer(Vec2 position, bool down) {
    state().pointer = position;
    state().pointerDown = down;
}

bool Input::touchInUse() {
    return state().touchInUse;
}

void Input::setTouchInUse(bool inUse) {
    state().touchInUse = inUse;
}

Vec2 Input::screenSize() {
    return state().screen;
}

void Input::setScreenSize(Vec2 size) {
    if (size.x > 0 && size.y > 0) state().screen = size;
}

void Input::reset() {
    state() = InputState{};
}

}  // namespace sl
