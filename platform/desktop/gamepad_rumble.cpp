/*
 * Each haptic call becomes one fixed triple of low motor, high motor and milliseconds, sent to
 * every open pad.
 */
#include "platform/desktop/gamepad_rumble.h"

#include "platform/desktop/gamepads.h"

namespace sl::desktop {

void GamepadRumble::selection(bool) {
    pads_->rumble(0x1800, 0x5000, 60);
}

void GamepadRumble::failure(bool) {
    pads_->rumble(0xffff, 0xffff, 650);
}

void GamepadRumble::vibrate() {
    pads_->rumble(0x9000, 0x9000, 250);
}

}  // namespace sl::desktop
