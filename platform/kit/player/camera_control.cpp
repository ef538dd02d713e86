/*
 * Each late tick turns look input into the player's yaw and the camera's pitch, then works out the
 * camera's field of view and pose. The tick binds to the current player, advances the death timer,
 * then looks, zooms, settles and places in that order, so the pose uses the angles the earlier
 * steps left. Kicks, recoil and death only store state, which the next tick shows. The aiming flag
 * is set by the zoom step, so the look step works with the previous tick's value.
 */
#include "platform/kit/player/camera_control.h"

#include <algorithm>
#include <cmath>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/kit/player/player_character.h"
#include "platform/kit/player/player_input.h"
#include "platform/kit/player/player_movement.h"
#include "platform/kit/weapons/weapon_behaviour.h"
#include "platform/kit/weapons/weapons_manager.h"
#include "platform/media/settings.h"

namespace sl {
namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kDeathDrop = 1.2f;  // seconds the fall takes
constexpr float kDeathEye = 0.3f;   // eye height on the floor
constexpr float kDeathRoll = 70.0f;

// Closes a share of the remaining gap; the clamp keeps a long frame from overshooting. At rate 12
// and 1/60 s a fifth of the gap closes, and from 1/12 s up the value lands on the target.
float approach(float value, float target, float rate, float dt) {
    return value + (target - value) * clamp01(rate * dt);
}

}  // namespace

void CameraControl::created() {
    bind();
}

// The player may be set after the component was added: the references follow it.
void CameraControl::bind() {
    // Tried again each tick until a Camera is found; its field of view is read then, before zoom()
    // starts to alter it.
    if (!camera_) {
        camera_ = object().getComponent<Camera>();
        if (Camera* c = camera_.get()) baseFov_ = c->fieldOfView;
    }
    SceneObject* p = player.get();
    // Components are looked up only when the player changes, so input and movement must be on the
    // object by then.
    if (p == bound_.get()) return;
    bound_ = p;
    input_ = p ? p->getComponent<PlayerInput>() : nullptr;
    movement_ = p ? p->getComponent<PlayerMovement>() : nullptr;
    weapons_.reset();
    if (p) yaw_ = p->transform().eulerAngles().y;
}

void CameraControl::kick(float degrees) {
    const float side = engine().random().range(-1.0f, 1.0f);
    // Kicks add up. One of 3 degrees lifts the view by 3 and turns it at most 1.8 to either side.
    kick_ = kick_ + Vec2{side * degrees * 0.6f, degrees};
}

void CameraControl::recoil(float degrees) {
    recoil_ = std::min(recoil_ + degrees, 20.0f);
}

void CameraControl::playDeath() {
    // A negative time means no death is playing; the check keeps a second call from restarting the
    // fall.
    if (deathTime_ < 0) deathTime_ = 0;
}

void CameraControl::setView(float yawDegrees, float pitchDegrees) {
    yaw_ = yawDegrees;
    pitch_ = std::clamp(pitchDegrees, -pitchLimit, pitchLimit);
    if (SceneObject* p = player.get()) p->transform().setRotation(Quat::euler(0, yaw_, 0));
}

WeaponsManager* CameraControl::weapons() {
    // A found manager is kept until its reference empties or the player changes; a failed search
    // is repeated on the next call.
    if (weapons_) return weapons_.get();
    SceneObject* p = player.get();
    if (!p) return nullptr;
    if (auto* character = p->getComponent<PlayerCharacter>(); character && character->weaponObject)
        weapons_ = character->weaponObject->getComponent<WeaponsManager>();
    if (!weapons_) weapons_ = p->getComponentInChildren<WeaponsManager>();
    if (!weapons_) weapons_ = object().getComponentInChildren<WeaponsManager>();
    return weapons_.get();
}

void CameraControl::lateTick() {
    const float dt = engine().clock().deltaTime;
    bind();
    if (!player) return;
    if (deathTime_ >= 0) deathTime_ += dt;
    if (dt > 0) look();  // a paused game does not turn
    zoom(dt);
    settle(dt);
    place(dt);
}

void CameraControl::look() {
    PlayerInput* in = input_.get();
    if (!in || deathTime_ >= 0) return;
    const Vec2 delta = in->lookInput();
    if (delta.x == 0 && delta.y == 0) return;
    // Aiming slows the view down with the narrower field of view.
    const float scale = aiming_ && camera_ ? camera_->fieldOfView / baseFov_ : 1.0f;
    // With a base of 60 narrowed to 45 the scale is 0.75, so 10 degrees of input turn the view by
    // 7.5.
    yaw_ = wrapDegrees(yaw_ + delta.x * scale);
    pitch_ = std::clamp(pitch_ + delta.y * scale, -pitchLimit, pitchLimit);
    player->transform().setRotation(Quat::euler(0, yaw_, 0));
}

void CameraControl::zoom(float dt) {
    Camera* c = camera_.get();
    if (!c) return;
    PlayerInput* in = input_.get();
    WeaponBehaviour* weapon = weapons() ? weapons()->current() : nullptr;
    aiming_ = in && in->aimHeld() && deathTime_ < 0 && (!weapon || weapon->canAim());
    if (fieldOfViewFromSettings && baseFov_ != Settings::get().fieldOfView) {
        baseFov_ = Settings::get().fieldOfView;
        if (!aiming_) c->fieldOfView = baseFov_;  // a new setting shows at once, not eased
    }
    float wanted = baseFov_;
    if (aiming_)
        wanted = weapon && weapon->aimFieldOfView > 0 ? weapon->aimFieldOfView : aimFieldOfView;
    c->fieldOfView = approach(c->fieldOfView, wanted, zoomSpeed, dt);
}

void CameraControl::settle(float dt) {
    // Exponential decay gives the same result however the time is split into frames: at a rate of
    // 10, about 37% is left after 0.1 s.
    const float keep = std::exp(-recoilReturn * dt);
    recoil_ *= keep;
    kick_ = kick_ * keep;
}

void CameraControl::place(float dt) {
    const Transform& body = player->transform();
    PlayerMovement* move = movement_.get();
    float eye = move ? move->eyeHeight() : 1.65f;
    float side = move ? move->leanOffset() : 0.0f;
    float roll = move ? -move->leanAmount() * leanRoll : 0.0f;

    // Head bob follows the distance walked, fading in and out with the speed.
    float bobY = 0, bobX = 0;
    if (move) {
        const Vec3 v = move->velocity();
        const float speed = std::sqrt(v.x * v.x + v.z * v.z);
        const bool walking = move->grounded() && speed > 0.1f;
        bobWeight_ = approach(bobWeight_, walking ? std::min(speed / move->walkSpeed, 1.5f) : 0.0f,
                              8.0f, dt);
        bobPhase_ = std::fmod(bobPhase_ + speed * dt * bobFrequency, 1.0f);
        // The height runs through two waves per cycle and the sideways sway through one, so both
        // meet smoothly where the phase wraps from 1 to 0.
        bobY = std::sin(bobPhase_ * kTwoPi * 2.0f) * bobAmount * bobWeight_;
        bobX = std::cos(bobPhase_ * kTwoPi) * bobAmount * 0.5f * bobWeight_;
    }

    if (deathTime_ >= 0) {
        const float t = clamp01(deathTime_ / kDeathDrop);
        // Smoothstep, slow at both ends: 0.3 s into the fall t is 0.25 and the ease about 0.16.
        const float ease = t * t * (3 - 2 * t);
        eye = lerp(eye, kDeathEye, ease);
        roll = lerp(roll, kDeathRoll, ease);
        bobX = bobY = 0;
    }

    const Quat yawRotation = Quat::euler(0, yaw_, 0);
    const Vec3 local{side + bobX, eye + bobY, 0};
    // The offset turns with yaw alone, so looking up or down does not swing the eye around the
    // body.
    transform().setPosition(body.position() + yawRotation * local);
    // Recoil may pass pitchLimit, but the sum stops short of vertical: 85 plus 20 gives 89.
    const float pitch = std::clamp(pitch_ + recoil_ + kick_.y, -89.0f, 89.0f);
    transform().setRotation(yawRotation * Quat::euler(-pitch, kick_.x, roll));
}

}  // namespace sl
