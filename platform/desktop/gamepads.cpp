/*
 * Controller input reaches the game by two routes that write the same InputActions: button presses
 * set flags as events arrive, and a per-frame read adds sticks, triggers and held buttons. Neither
 * route clears a flag, so resetting them is left to the caller. Device events keep the list of
 * open handles current, and polling and rumble walk that list, so several pads act together as
 * one.
 */
#include "platform/desktop/gamepads.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"

namespace sl::desktop {
namespace {

// Three tenths of the trigger's travel; integer division gives 9830, which fits 16 bits.
constexpr std::int16_t kTriggerDown = 32767 * 3 / 10;

}  // namespace

Gamepads::~Gamepads() {
    closeAll();
}

void Gamepads::closeAll() {
    for (SDL_GameController* p : pads_)
        SDL_GameControllerClose(p);
    // Emptying the list keeps a later call, such as the destructor's, from closing the same
    // handles again.
    pads_.clear();
}

void Gamepads::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* p = SDL_GameControllerOpen(deviceIndex);
    if (!p) {
        Log::warning(std::string("gamepad: cannot open: ") + SDL_GetError());
        return;
    }
    // A device index can shift as pads come and go, so the instance id identifies the pad from
    // here on.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p));
    // Opening an open controller again returns the same handle with one more reference, so the
    // close below gives back only the extra one.
    for (SDL_GameController* q : pads_) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(q)) == id) {
            SDL_GameControllerClose(p);  // already open: SDL reports pads present at start twice
            return;
        }
    }
    const char* name = SDL_GameControllerName(p);
    Log::info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
    pads_.push_back(p);
}

void Gamepads::close(SDL_JoystickID id) {
    std::erase_if(pads_, [id](SDL_GameController* p) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) != id) return false;
        SDL_GameControllerClose(p);
        return true;
    });
}

bool Gamepads::handle(const SDL_Event& e, InputActions& a) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            open(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            // On removal `which` holds an instance id, whereas on arrival it is a device index.
            close(e.cdevice.which);
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
            break;
        case SDL_CONTROLLERBUTTONUP:
            // Releases are consumed unused, since held buttons are read in poll.
            return true;
        default:
            return false;
    }
    switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_A:
            a.jump = true;
            break;
        case SDL_CONTROLLER_BUTTON_B:
            a.crouch = true;
            break;
        case SDL_CONTROLLER_BUTTON_X:
            a.reload = true;
            break;
        case SDL_CONTROLLER_BUTTON_Y:
            a.use = true;
            break;
        case SDL_CONTROLLER_BUTTON_START:
        case SDL_CONTROLLER_BUTTON_BACK:  // on the front end: back out of the top panel
            a.pause = true;
            break;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            a.nextWeapon = true;
            break;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            a.previousWeapon = true;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            a.grenade = true;
            break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            a.prone = true;
            break;
        default:
            break;
    }
    return true;
}

Vec2 Gamepads::stick(std::int16_t x, std::int16_t y, float deadZone) {
    // -32768 / 32767 falls just below -1, hence the lower limit.
    const Vec2 raw{std::max(x / 32767.0f, -1.0f), std::max(y / 32767.0f, -1.0f)};
    const float l = raw.length();
    // Returning here also avoids a division by zero for a centred stick.
    if (l <= deadZone) return {};
    // With a dead zone of 0.2, a length of 0.5 becomes (0.5 - 0.2) / 0.8 = 0.375; the cap is for
    // the corners, where the raw length can exceed 1.
    const float k = std::min((l - deadZone) / (1.0f - deadZone), 1.0f);
    return raw * (k / l);
}

Vec2 Gamepads::poll(InputActions& a, float dt) const {
    Vec2 look;
    for (SDL_GameController* p : pads_) {
        auto axis = [p](SDL_GameControllerAxis ax) { return SDL_GameControllerGetAxis(p, ax); };
        auto button = [p](SDL_GameControllerButton b) {
            return SDL_GameControllerGetButton(p, b) != 0;
        };
        // SDL's stick y grows downwards; the game's forward and pitch up are positive.
        const Vec2 move = stick(axis(SDL_CONTROLLER_AXIS_LEFTX), axis(SDL_CONTROLLER_AXIS_LEFTY));
        // Movement already in `a` is kept, and the clamp holds each axis of the sum to full tilt.
        a.move = {std::clamp(a.move.x + move.x, -1.0f, 1.0f),
                  std::clamp(a.move.y - move.y, -1.0f, 1.0f)};
        const Vec2 view = stick(axis(SDL_CONTROLLER_AXIS_RIGHTX), axis(SDL_CONTROLLER_AXIS_RIGHTY));
        // Squared response: fine aim near the centre, a fast turn at full tilt.
        const float l = view.length();
        // The look adds up over the pads without a clamp; a length of 0.5 turns at 0.5 * 0.5 * 180
        // = 45 degrees per second.
        look = look + Vec2{view.x, -view.y} * (l * lookDegreesPerSecond * dt);
        a.aim = a.aim || axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kTriggerDown;
        a.fire = a.fire || axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kTriggerDown;
        a.run = a.run || button(SDL_CONTROLLER_BUTTON_LEFTSTICK);
        a.leanLeft = a.leanLeft || button(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
        a.leanRight = a.leanRight || button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    }
    return look;
}

void Gamepads::rumble(std::uint16_t low, std::uint16_t high, std::uint32_t milliseconds) const {
    for (SDL_GameController* p : pads_)
        SDL_GameControllerRumble(p, low, high, milliseconds);  // a pad without motors says no
}

}  // namespace sl::desktop
