#pragma once

#include <memory>

#include "platform/media/haptics.h"

namespace sl::desktop {

class Gamepads;

// The game's haptics on the gamepads' rumble motors: a light short tap for "selection", a
// strong long buzz for "failure", a medium one for a plain vibration. Rumble is the pad's
// own pattern rather than a fallback, so it plays whatever the fallback setting says.
class GamepadRumble : public HapticsDevice {
public:
    explicit GamepadRumble(std::shared_ptr<const Gamepads> pads) : pads_(std::move(pads)) {}
    void selection(bool fallback) override;
    void failure(bool fallback) override;
    void vibrate() override;

private:
    std::shared_ptr<const Gamepads> pads_;
};

}  // namespace sl::desktop
