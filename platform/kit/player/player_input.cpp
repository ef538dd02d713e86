/*
 * Copies the engine's input actions once per frame, on the first query or at the latest in the
 * frame tick, and answers from that copy. Except for pause, queries read as idle while input is
 * off.
 */
#include "platform/kit/player/player_input.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace sl {

const InputActions& PlayerInput::actions() const {
    const std::int64_t frame = engine().clock().frameCount;
    if (frame != readFrame_) {
        // Must be read before the copy below overwrites it. A button held through frames 10 and 11
        // counts as pressed in frame 10 only.
        const bool fireWas = frame_.fire;
        frame_ = InputService::of(engine()).actions;  // this player's engine, whoever asks
        // Tracked even while input is off, so a button already held when input returns is not a
        // new press.
        firePressed_ = frame_.fire && !fireWas;
        readFrame_ = frame;
    }
    return frame_;
}

void PlayerInput::frameTick() {
    actions();  // keeps the fire edge honest when nobody asked this frame
}

Vec2 PlayerInput::moveInput() const {
    if (!inputEnabled) return {};
    Vec2 m = actions().move;
    // Axes are clamped separately, so a full diagonal keeps a length of about 1.41.
    m.x = std::clamp(m.x, -1.0f, 1.0f);
    m.y = std::clamp(m.y, -1.0f, 1.0f);
    return m;
}

Vec2 PlayerInput::lookInput() const {
    return inputEnabled ? actions().look * lookSensitivity : Vec2{};
}

bool PlayerInput::fireHeld() const {
    return inputEnabled && actions().fire;
}

bool PlayerInput::firePressed() const {
    // The comma runs actions() first, which brings firePressed_ up to this frame before it is
    // read.
    return inputEnabled && (actions(), firePressed_);
}

bool PlayerInput::aimHeld() const {
    return inputEnabled && actions().aim;
}

bool PlayerInput::runHeld() const {
    return inputEnabled && actions().run;
}

bool PlayerInput::jumpPressed() const {
    return inputEnabled && actions().jump;
}

bool PlayerInput::reloadPressed() const {
    return inputEnabled && actions().reload;
}

bool PlayerInput::crouchPressed() const {
    return inputEnabled && actions().crouch;
}

bool PlayerInput::pronePressed() const {
    return inputEnabled && actions().prone;
}

int PlayerInput::lean() const {
    if (!inputEnabled) return 0;
    const InputActions& a = actions();
    return (a.leanRight ? 1 : 0) - (a.leanLeft ? 1 : 0);
}

bool PlayerInput::nextWeaponPressed() const {
    return inputEnabled && actions().nextWeapon;
}

bool PlayerInput::previousWeaponPressed() const {
    return inputEnabled && actions().previousWeapon;
}

int PlayerInput::selectedSlot() const {
    return inputEnabled ? actions().selectSlot : -1;
}

int PlayerInput::weaponKeyPressed() const {
    return inputEnabled ? actions().weaponKey : -1;
}

bool PlayerInput::grenadePressed() const {
    return inputEnabled && actions().grenade;
}

bool PlayerInput::usePressed() const {
    return inputEnabled && actions().use;
}

bool PlayerInput::pausePressed() const {
    // Pausing stays possible while the player's own input is off.
    return actions().pause;
}

}  // namespace sl
