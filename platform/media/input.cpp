/*
 * Holds what the input writers last stored in the current engine's service and hands it to
 * readers. The static calls fetch that service each time and keep nothing themselves. After each
 * frame, endFrame() must run, or a single press would be read again in the next frame.
 */
#include "platform/media/input.h"

#include "platform/core/engine.h"

namespace sl {
namespace {

InputService& state() {
    return InputService::of(Engine::require());
}

}  // namespace

InputService& InputService::of(Engine& engine) {
    return engine.service<InputService>();
}

// Clears only what belongs to one frame. Held state such as move, fire, aim, run and the leans
// stays until its writer changes it. Slot and key go to -1 because 0 is a real choice.
void InputService::endFrame() {
    actions.look = {};
    actions.jump = actions.reload = actions.crouch = actions.prone = false;
    actions.nextWeapon = actions.previousWeapon = false;
    actions.selectSlot = actions.weaponKey = -1;
    actions.grenade = actions.use = actions.pause = false;
    drag = {};
}

void InputService::reset() {
    actions = {};
    drag = {};
    pointer = {};
    pointerDown = false;
    touchInUse = false;
    screen = {1280, 720};
}

InputActions& Input::actions() {
    return state().actions;
}

void Input::endFrame() {
    state().endFrame();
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
    // A size with a zero or negative side is ignored, and the last good one stays.
    if (size.x > 0 && size.y > 0) state().screen = size;
}

void Input::reset() {
    state().reset();
}

}  // namespace sl
