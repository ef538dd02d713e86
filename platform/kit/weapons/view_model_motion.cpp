/*
 * Builds the gun's pose afresh each late tick from a handful of smoothed values: sway, bob, kick,
 * reload, switch and aim. The first frame stores the rest pose and subscribes to the manager's
 * weapons; their fired events set the kick, which the late tick then lets decay. The results are
 * summed into one offset and one rotation on top of the rest pose, so nothing accumulates from
 * frame to frame.
 */
#include "platform/kit/weapons/view_model_motion.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/kit/player/camera_control.h"
#include "platform/kit/weapons/weapon_behaviour.h"
#include "platform/kit/weapons/weapons_manager.h"
#include "platform/media/input.h"

namespace sl {
namespace {

float approach(float value, float target, float rate, float dt) {
    // The cap at 1 makes a long frame land on the target instead of overshooting. At rate 18 and
    // 60 frames a second, each frame closes 18 / 60 = 30% of the gap.
    return value + (target - value) * std::min(1.0f, rate * dt);
}

float smoothStep(float t) {
    t = clamp01(t);
    return t * t * (3 - 2 * t);
}

}  // namespace

void ViewModelMotion::firstFrame() {
    rest_ = transform().localPosition();
    restRotation_ = transform().localRotation();
    if (auto* manager = object().getComponent<WeaponsManager>()) {
        for (Ref<WeaponBehaviour>& w : manager->weapons)
            if (WeaponBehaviour* weapon = w.get()) listen(*weapon);
        // Noting the weapon already in hand keeps the first late tick from taking it for a switch.
        held_ = manager->current();
    }
}

void ViewModelMotion::listen(WeaponBehaviour& weapon) {
    WeaponBehaviour* w = &weapon;
    weapon.fired.add(*this, [this, w] {
        // A heavy gun kicks harder; every shot kicks a little.
        kick_ = std::min(1.0f, 0.45f + 0.15f * w->recoil);
        stab_ = w->isMelee;
    });
}

void ViewModelMotion::lateTick() {
    const float dt = engine().clock().deltaTime;
    if (dt <= 0) return;  // paused: the gun holds still
    const Transform* eye = transform().parent();

    // Sway: the gun trails the turn and settles back.
    const Vec2 look = Input::actions().look;
    const Vec2 wanted{std::clamp(-look.x * swayPerDegree, -swayLimit, swayLimit),
                      std::clamp(-look.y * swayPerDegree, -swayLimit, swayLimit)};
    sway_ = {approach(sway_.x, wanted.x, 18, dt), approach(sway_.y, wanted.y, 18, dt)};

    // Bob: a figure of eight in step with the ground speed of the eye.
    float speed = 0;
    if (eye) {
        const Vec3 at = eye->position();
        // The first tick has no earlier position to compare with, so the speed stays 0. Height is
        // ignored, so a fall or a jump adds no bob.
        if (hasEye_) speed = Vec3{at.x - lastEye_.x, 0, at.z - lastEye_.z}.length() / dt;
        lastEye_ = at;
        hasEye_ = true;
    }
    speed = std::min(speed, 8.0f);
    bobWeight_ = approach(bobWeight_, clamp01(speed / 4.0f), 6, dt);
    // The phase advances even when standing still; the weight, near 0 by then, is what hides it.
    bobPhase_ = std::fmod(bobPhase_ + dt * (1.5f + speed * 1.6f), 6.2831853f);

    auto* manager = object().getComponent<WeaponsManager>();
    WeaponBehaviour* current = manager ? manager->current() : nullptr;
    if (current != held_.get()) {
        held_ = current;
        sinceSwitch_ = 0;
    }
    sinceSwitch_ += dt;
    lowered_ = 1.0f - smoothStep(sinceSwitch_ / switchTime);
    const bool reloading = current && current->reloading();
    reload_ = approach(reload_, reloading ? 1.0f : 0.0f, 8, dt);
    reloadTime_ = reloading ? reloadTime_ + dt : 0;
    const auto* camera = eye ? eye->object().getComponent<CameraControl>() : nullptr;
    aim_ = approach(aim_, camera && camera->aiming() ? 1.0f : 0.0f, 12, dt);
    // A full kick fades in 0.2 s.
    kick_ = std::max(0.0f, kick_ - dt * 5.0f);

    // At full aim 20% of the sway and bob remains.
    const float still = 1.0f - 0.8f * aim_;
    Vec3 offset{
        sway_.x * still + bobAmount * std::sin(bobPhase_) * bobWeight_ * still,
        sway_.y * still - bobAmount * 0.6f * std::abs(std::cos(bobPhase_)) * bobWeight_ * still, 0};
    const float k = kick_;
    offset.z += stab_ ? 0.16f * k : -kickBack * k;
    offset.y += 0.012f * k - 0.09f * reload_ - 0.28f * lowered_;
    // Aiming brings the gun to the middle, under the eye.
    offset.x -= rest_.x * aim_;
    // With a rest height of -0.27, full aim adds (0.27 - 0.07) * 0.55 = 0.11 and leaves the gun at
    // -0.16.
    offset.y += (-rest_.y - 0.07f) * aim_ * 0.55f;
    float pitch = (stab_ ? 4.0f : -7.0f) * k + 28.0f * reload_ + 40.0f * lowered_;
    float roll = 32.0f * reload_ + 5.0f * std::sin(reloadTime_ * 7.0f) * reload_;
    const float yaw = sway_.x * 80.0f * still;
    pitch += sway_.y * -60.0f * still;
    transform().setLocalPosition(rest_ + offset);
    transform().setLocalRotation(restRotation_ * Quat::euler(pitch, yaw, roll));
}

}  // namespace sl
