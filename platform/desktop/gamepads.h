#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/media/input.h"

namespace sl::desktop {

// The connected game controllers: opened as SDL reports them, read once per frame, and
// buzzed for the haptics.
class Gamepads {
public:
    Gamepads() = default;
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // SDL_CONTROLLERDEVICEADDED / REMOVED and the button presses; false for other events.
    bool handle(const SDL_Event& e, InputActions& a);
    // Sticks, triggers and held buttons into `a`; returns the look in degrees for `dt`.
    Vec2 poll(InputActions& a, float dt) const;
    void rumble(std::uint16_t low, std::uint16_t high, std::uint32_t milliseconds) const;
    void closeAll();
    std::size_t count() const { return pads_.size(); }

    // Degrees per second with the right stick all the way over.
    float lookDegreesPerSecond = 180;

    // A stick reading (-32768..32767 per axis) with its dead zone taken out: 0 inside, then
    // rising from 0 to 1 at full tilt, the direction kept.
    static Vec2 stick(std::int16_t x, std::int16_t y, float deadZone = 0.2f);

private:
    void open(int deviceIndex);
    void close(SDL_JoystickID id);
    std::vector<SDL_GameController*> pads_;
};

}  // namespace sl::desktop
