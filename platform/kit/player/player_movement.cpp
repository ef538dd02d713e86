/*
 * Turns player input into capsule motion, and derives lean, eye height and footsteps from the
 * result. Each tick runs in a fixed order: handlePose() settles the pose, running_ and the jump
 * speed, move() spends them and stores the velocity really achieved, and the lean, eye and
 * footstep steps read what it left behind. pose_ picks the height, eye level and speed limit, and
 * it changes through setPose() alone, so that the collider is resized with it.
 */
#include "platform/kit/player/player_movement.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/kit/kit_media.h"
#include "platform/kit/player/player_input.h"
#include "platform/physics/physics.h"

namespace sl {
namespace {

constexpr float kMovingSpeed = 0.1f;  // below this the player counts as standing still
constexpr float kStickSpeed = 2.0f;   // keeps a grounded capsule pressed onto slopes and steps

Vec3 flat(Vec3 v) {
    return {v.x, 0, v.z};
}

}  // namespace

void PlayerMovement::created() {
    if (!body) body = object().getComponent<CapsuleCollider>();
    input_ = object().getComponent<PlayerInput>();
    eye_ = standEye;
    updateBody();
}

bool PlayerMovement::moving() const {
    return flat(velocity_).length() > kMovingSpeed;
}

float PlayerMovement::heightOf(Pose pose) const {
    switch (pose) {
        case Pose::Crouch:
            return crouchHeight;
        case Pose::Prone:
            return proneHeight;
        case Pose::Stand:
            break;
    }
    return standHeight;
}

float PlayerMovement::height() const {
    return heightOf(pose_);
}

float PlayerMovement::poseEye() const {
    switch (pose_) {
        case Pose::Crouch:
            return crouchEye;
        case Pose::Prone:
            return proneEye;
        case Pose::Stand:
            break;
    }
    return standEye;
}

float PlayerMovement::poseSpeedLimit() const {
    switch (pose_) {
        case Pose::Crouch:
            return crouchSpeed;
        case Pose::Prone:
            return proneSpeed;
        case Pose::Stand:
            break;
    }
    return running_ ? runSpeed : walkSpeed;
}

bool PlayerMovement::roomFor(float h) const {
    // A sphere where the top of the taller capsule would be.
    const Vec3 head = transform().position() + Vec3{0, h - radius, 0};
    // With the standing defaults the centre is at 1.8 - 0.35 = 1.45 m and the tested radius is
    // 0.315 m. The tenth taken off the radius keeps a wall the capsule merely touches from
    // counting as a ceiling.
    return PhysicsWorld::of(engine()).overlapSphere(head, radius * 0.9f, collisionMask).empty();
}

bool PlayerMovement::setPose(Pose pose) {
    if (pose == pose_) return true;
    const float wanted = heightOf(pose);
    // Only growing needs a room check, because the feet stay put and a lower capsule fits inside
    // the taller one. A refusal leaves the pose and the collider as they were.
    if (wanted > height() && !roomFor(wanted)) return false;
    pose_ = pose;
    updateBody();
    return true;
}

void PlayerMovement::teleport(Vec3 feet) {
    transform().setPosition(feet);
    velocity_ = {};
    verticalSpeed_ = 0;
    start_ = feet;
    // Marks the start as known, so a teleport before the first tick is not overwritten there.
    started_ = true;
}

void PlayerMovement::frameTick() {
    const float dt = engine().clock().deltaTime;
    // move() divides by dt, so a frame without elapsed time has to stop here.
    if (dt <= 0) return;
    if (!input_) input_ = object().getComponent<PlayerInput>();
    if (!body) {
        body = object().getComponent<CapsuleCollider>();
        updateBody();
    }
    // The controllers place the player during the first frames; the first tick sees the start.
    if (!started_) {
        start_ = transform().position();
        started_ = true;
    }
    handlePose();
    move(dt);
    if (transform().position().y < floorOfLastResort) {
        const Vec3 back = start_;
        teleport(back);
    }
    updateLean(dt);
    // Closes a share of the remaining gap, about 0.13 per frame at 60 frames per second; the clamp
    // stops frames longer than 1/8 s from overshooting.
    eye_ += (poseEye() - eye_) * clamp01(poseSpeed * dt);
    footsteps(dt);
}

void PlayerMovement::handlePose() {
    PlayerInput* in = input_.get();
    if (!in) return;
    if (in->pronePressed()) setPose(prone() ? Pose::Stand : Pose::Prone);
    if (in->crouchPressed()) setPose(crouched() ? Pose::Stand : Pose::Crouch);
    // Worked out after the pose keys, so crouching ends a run in the same frame. Moving backwards
    // or purely sideways does not count as running.
    running_ = pose_ == Pose::Stand && in->runHeld() && in->moveInput().y > 0;
    if (in->jumpPressed() && grounded_) {
        if (pose_ != Pose::Stand) {
            setPose(Pose::Stand);  // the jump key stands up first
        } else {
            verticalSpeed_ = jumpSpeed;
            // Cleared at once so that this frame's move() already uses the air control.
            grounded_ = false;
        }
    }
}

Vec3 PlayerMovement::wishedVelocity() const {
    PlayerInput* in = input_.get();
    if (!in) return {};
    Vec2 m = in->moveInput();
    if (m.length() > 1) m = m * (1.0f / m.length());
    const Vec3 forward = flat(transform().forward()).normalized();
    const Vec3 right = flat(transform().right()).normalized();
    return (right * m.x + forward * m.y) * poseSpeedLimit();
}

void PlayerMovement::move(float dt) {
    const Vec3 wish = wishedVelocity();
    Vec3 horizontal = flat(velocity_);
    // The most the velocity may change this frame: 40 / 60 = 0.67 m/s at 60 frames per second on
    // the ground, a quarter of that in the air.
    const float accel = acceleration * (grounded_ ? 1.0f : airControl) * dt;
    const Vec3 change = wish - horizontal;
    const float len = change.length();
    // A change of zero length takes the first branch, so the division does not see it.
    horizontal += len <= accel ? change : change * (accel / len);

    verticalSpeed_ -= gravity * dt;
    // Gravity must not pile up while standing, or stepping off a ledge would start with a fast
    // fall.
    if (grounded_ && verticalSpeed_ < -kStickSpeed) verticalSpeed_ = -kStickSpeed;

    const Vec3 lift{0, height() * 0.5f, 0};
    const Vec3 feet = transform().position();
    const Vec3 motion = horizontal * dt + Vec3{0, verticalSpeed_ * dt, 0};
    bool onGround = false;
    const Vec3 centre = PhysicsWorld::of(engine()).moveCapsule(
        feet + lift, radius, height(), motion, collisionMask, body.get(), &onGround);
    const Vec3 moved = centre - lift;
    transform().setPosition(moved);
    // Taken from the distance really covered, so a wall that stops the capsule also stops the
    // speed, the next frame's acceleration and the footsteps.
    velocity_ = (moved - feet) / dt;
    if (onGround && verticalSpeed_ <= 0) verticalSpeed_ = -kStickSpeed * 0.5f;
    // A head bumped on a ceiling stops the rise.
    if (!onGround && verticalSpeed_ > 0 && velocity_.y < verticalSpeed_ * 0.5f) verticalSpeed_ = 0;
    grounded_ = onGround;
}

void PlayerMovement::updateLean(float dt) {
    PlayerInput* in = input_.get();
    const float want = in && !running_ ? static_cast<float>(in->lean()) : 0.0f;
    const float step = leanSpeed * dt;
    lean_ += std::clamp(want - lean_, -step, step);
    if (std::abs(lean_) > 0.01f) {
        // A wall beside the head shortens the lean instead of letting the proxy into it.
        const Vec3 side = flat(transform().right()).normalized() * (lean_ > 0 ? 1.0f : -1.0f);
        const Vec3 head = transform().position() + Vec3{0, eye_, 0};
        RaycastHit hit;
        // The ray looks 0.2 m past the full lean, and the same 0.2 m is kept free of the wall: a
        // hit at 0.5 m leaves a reach of 0.3 m.
        const float wanted = leanDistance + 0.2f;
        leanReach_ = PhysicsWorld::of(engine()).raycast(head, side, hit, wanted, kLevelMask)
                         ? std::max(0.0f, hit.distance - 0.2f)
                         : leanDistance;
    } else {
        leanReach_ = leanDistance;
    }
    if (SceneObject* proxy = leanProxy.get())
        proxy->transform().setLocalPosition({leanOffset(), eye_ - 0.1f, 0});
}

void PlayerMovement::updateBody() {
    if (CapsuleCollider* capsule = body.get()) {
        capsule->radius = radius;
        capsule->height = height();
        capsule->center = {0, height() * 0.5f, 0};
    }
}

void PlayerMovement::footsteps(float dt) {
    if (!grounded_ || !moving()) {
        stepDistance_ = 0;
        return;
    }
    stepDistance_ += flat(velocity_).length() * dt;
    const float every = running_ ? stepLength * 1.3f : stepLength;
    if (stepDistance_ >= every) {
        // Keeps the remainder rather than zeroing it, so the stride length does not drift with the
        // frame rate.
        stepDistance_ -= every;
        kitmedia::playSound(object(), "footstep", running_ ? 0.5f : 0.3f,
                            engine().random().range(0.9f, 1.1f));
    }
}

}  // namespace sl
