#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/media/input.h"

namespace sl {

// The player's view of the frame's input (Input::actions(), whatever the device), on the
// player object. The rest of the kit reads the player's wishes here, never the devices, so
// that turning the input off (death, pause, a cut scene) stops the player in one place.
class PlayerInput : public Component {
public:
    // Off: every axis reads 0 and every button up.
    bool inputEnabled = true;
    // Look sensitivity: degrees of turn per degree the device reports.
    float lookSensitivity = 1.0f;

    // x strafe right, y forward, each -1..1; both exactly 0 when the player does not move.
    Vec2 moveInput() const;
    // Degrees this frame: x yaw right, y pitch up.
    Vec2 lookInput() const;
    bool fireHeld() const;
    // The fire button went down this frame (semi-automatic weapons fire once per press).
    bool firePressed() const;
    bool aimHeld() const;
    bool runHeld() const;
    bool jumpPressed() const;
    bool reloadPressed() const;
    bool crouchPressed() const;
    bool pronePressed() const;
    // -1 left, +1 right, 0 upright (both held cancel out).
    int lean() const;
    bool nextWeaponPressed() const;
    bool previousWeaponPressed() const;
    // A weapon slot picked this frame (number keys), or -1.
    int selectedSlot() const;
    // A number key pressed this frame (0 for key 1), or -1.
    int weaponKeyPressed() const;
    bool grenadePressed() const;
    bool usePressed() const;
    bool pausePressed() const;

protected:
    void frameTick() override;

private:
    // The frame's actions, read once per frame whoever asks first.
    const InputActions& actions() const;

    mutable InputActions frame_;
    mutable std::int64_t readFrame_ = -1;
    mutable bool firePressed_ = false;
};

}  // namespace sl
