#include "platform/kit/enemies/figure_animator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/core/mesh_renderer.h"
#include "platform/core/object.h"
#include "platform/kit/enemies/enemy_damage.h"
#include "platform/media/animator.h"

namespace sl {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kKickTime = 0.12f;
constexpr float kFlinchTime = 0.3f;
// A jump further than this in a frame is a teleport (a spawn, a respawn), not a step.
constexpr float kFastestStep = 12.0f;

enum AnimState { kIdle, kWalk, kRun, kAttack, kReload, kDead };

void pose(Ref<SceneObject>& joint, float pitch, float yaw = 0, float roll = 0) {
    if (SceneObject* o = joint.get())
        o->transform().setLocalRotation(Quat::euler(pitch, yaw, roll));
}

float smoothStep(float t) {
    t = clamp01(t);
    return t * t * (3 - 2 * t);
}

float degrees(float radians) {
    return radians * 180.0f / kPi;
}

// Outward roll of an arm on one side (left arms roll the other way to right ones).
float outward(int side, float degreesOut) {
    return side == FigureAnimator::kLeft ? -degreesOut : degreesOut;
}

}  // namespace

FigureAnimator::Stride FigureAnimator::strideFor(float speed) const {
    const float v = std::abs(speed);
    const float reachLength = thigh + shin;
    // Each foot is planted longer at a walk (both down for a moment), shorter at a run.
    const float share = 0.55f - 0.15f * smoothStep((v - 2.5f) / 1.5f);
    float period = std::clamp(1.0f - 0.1f * v, 0.5f, 1.0f);
    // The planted foot's travel may not take the leg past 36 degrees either side.
    const float longest = 2.0f * 0.59f * reachLength;
    float length = v * share * period;
    if (length > longest) {
        period = longest / (v * share);
        length = longest;
    }
    return {period, speed < 0 ? -length : length, share};
}

void FigureAnimator::firstFrame() {
    if (EnemyDamage* d = damage.get()) lastHitPoints_ = d->hitPoints;
}

void FigureAnimator::measure(float dt) {
    const Transform* root = transform().parent();
    const Transform& t = root ? *root : transform();
    const Vec3 here = t.position();
    if (hasLast_ && dt > 0) {
        Vec3 step = here - lastRoot_;
        step.y = 0;
        if (step.length() < kFastestStep * dt) {
            Vec3 forward = t.forward();
            forward.y = 0;
            const float v = forward.sqrLength() > 1e-6f ? dot(step, forward.normalized()) / dt : 0;
            speed_ += (v - speed_) * std::min(1.0f, dt * 12.0f);
        }
    }
    lastRoot_ = here;
    hasLast_ = true;
}

FigureAnimator::LegPose FigureAnimator::reach(float forward, float drop) const {
    const float l1 = thigh, l2 = shin;
    const float d = std::clamp(std::sqrt(forward * forward + drop * drop),
                               std::abs(l1 - l2) + 0.05f, l1 + l2 - 1e-4f);
    const float cosKnee = std::clamp((l1 * l1 + l2 * l2 - d * d) / (2 * l1 * l2), -1.0f, 1.0f);
    const float bend = kPi - std::acos(cosKnee);
    const float towards = std::atan2(forward, drop);
    const float cosHip = std::clamp((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d), -1.0f, 1.0f);
    // The knee bends forward of the line from hip to sole, so the thigh swings ahead of it.
    const float thighForward = towards + std::acos(cosHip);
    return {-degrees(thighForward), degrees(bend)};
}

void FigureAnimator::poseLegs(float dt, int state) {
    if (state == kDead) {
        for (int s = 0; s < 2; ++s) {
            pose(joints.hip[s], -25.0f - 10.0f * s);
            pose(joints.knee[s], 40.0f + 15.0f * s);
        }
        return;
    }
    const Stride stride = strideFor(speed_);
    phase_ = std::fmod(phase_ + dt / stride.period, 1.0f);
    const float moving = clamp01(std::abs(speed_) / 0.5f);
    const float lift = std::min(0.14f, 0.05f + 0.03f * std::abs(speed_)) * moving;
    const float longest = (thigh + shin) * 0.999f;

    float offset[2], raise[2];
    for (int s = 0; s < 2; ++s) {
        const float p = std::fmod(phase_ + (s == kRight ? 0.5f : 0.0f), 1.0f);
        if (p < stride.stanceShare) {
            offset[s] = stride.length * (0.5f - p / stride.stanceShare);
            raise[s] = 0;
        } else {
            // Lifted off and set down moving as it moved while planted (back under the
            // hips), so the foot never jerks into or out of its step.
            const float k = (p - stride.stanceShare) / (1.0f - stride.stanceShare);
            const float tangent = -stride.length * (1.0f - stride.stanceShare) / stride.stanceShare;
            const float k2 = k * k, k3 = k2 * k;
            offset[s] = (2 * k3 - 3 * k2 + 1) * (-0.5f * stride.length) +
                        (k3 - 2 * k2 + k) * tangent + (-2 * k3 + 3 * k2) * (0.5f * stride.length) +
                        (k3 - k2) * tangent;
            raise[s] = lift * std::sin(kPi * k);
        }
    }
    // The pelvis rides as low as the longest planted reach of the stride needs, and stays
    // there: knees a little bent, no bob of the head from step to step.
    const float half = 0.5f * std::abs(stride.length);
    float height = std::min(hipHeight, std::sqrt(longest * longest - half * half));
    // Breathing at rest: a slight rise and fall.
    height -= 0.006f * (1 - moving) * (1 + std::sin(time_ * 2 * kPi / 3.5f));
    for (Ref<SceneObject>* j : {&joints.spine, &joints.hip[0], &joints.hip[1]}) {
        if (SceneObject* o = j->get()) {
            Vec3 p = o->transform().localPosition();
            p.y = height;
            o->transform().setLocalPosition(p);
        }
    }
    for (int s = 0; s < 2; ++s) {
        const LegPose leg = reach(offset[s], height - raise[s]);
        pose(joints.hip[s], leg.thighPitch);
        pose(joints.knee[s], leg.kneePitch);
    }
}

void FigureAnimator::poseUpperBody(int state) {
    const float moving = clamp01(std::abs(speed_) / 1.5f);
    const float breath = std::sin(time_ * 2 * kPi / 3.5f);
    const float kick = kick_ / kKickTime, flinch = std::sin(kPi * flinch_ / kFlinchTime);
    const float running = clamp01((std::abs(speed_) - 2.5f) / 1.5f);
    const float swing = std::sin(phase_ * 2 * kPi);

    if (state == kDead) {
        pose(joints.spine, hunch * 0.3f - 15.0f);
        pose(joints.head, -25.0f, 20.0f);
        for (int s = 0; s < 2; ++s) {
            pose(joints.shoulder[s], -110.0f + 20.0f * s, 0, outward(s, 55.0f));
            pose(joints.elbow[s], -25.0f);
        }
        return;
    }
    const float lean = hunch + 1.2f * breath * (1 - moving) + 7.0f * running - 4.0f * kick;
    // A hit twists the body about its upright: the head stays where it was aimed at.
    pose(joints.spine, lean, 5.0f * swing * moving + 14.0f * flinch);
    // The head keeps its eyes on the target whatever the body does.
    pose(joints.head, -(lean - hunch) * 0.5f - hunch * 0.6f + 8.0f * flinch,
         -4.0f * swing * moving);

    if (zombie) {
        const float reachPitch = -80.0f - hunch;
        for (int s = 0; s < 2; ++s) {
            float pitch = reachPitch + 7.0f * std::sin(time_ * 1.7f + 2.0f * s) +
                          10.0f * moving * (s ? swing : -swing);
            float roll = outward(s, 8.0f);
            float elbow = -12.0f;
            if (state == kAttack) {
                // Swipes: the arm is raised high, brought down across, then back to the
                // reach; the right arm follows half a swipe after the left.
                const float cycles = stateTime_ / 0.9f - 0.5f * s;
                const float k = cycles < 0 ? 0.0f : std::fmod(cycles, 1.0f);
                float swipe = 0, across = 0;
                if (k < 0.3f) {
                    swipe = -85.0f * smoothStep(k / 0.3f);
                } else if (k < 0.5f) {
                    swipe = -85.0f + 125.0f * smoothStep((k - 0.3f) / 0.2f);
                    across = smoothStep((k - 0.3f) / 0.2f);
                } else {
                    swipe = 40.0f * (1.0f - smoothStep((k - 0.5f) / 0.5f));
                    across = 1.0f - smoothStep((k - 0.5f) / 0.5f);
                }
                pitch += swipe;
                roll = outward(s, 8.0f - 35.0f * across);
                elbow = -12.0f - 25.0f * std::abs(swipe) / 85.0f;
            }
            pose(joints.shoulder[s], pitch - 25.0f * flinch, 0, roll);
            pose(joints.elbow[s], elbow);
        }
        return;
    }
    // A soldier holds the rifle across the chest, raises it to the shoulder to fire, and
    // brings the left hand down to the magazine to reload.
    const bool aiming = state == kAttack;
    const float bob = 3.0f * swing * moving;
    float rightPitch = aiming ? -60.0f : -50.0f, rightElbow = aiming ? -60.0f : -62.0f;
    float leftPitch = aiming ? -80.0f : -70.0f, leftElbow = aiming ? -15.0f : -38.0f;
    if (state == kReload) {
        leftPitch = -38.0f + 8.0f * std::sin(stateTime_ * 9.0f);
        leftElbow = -100.0f;
    }
    pose(joints.shoulder[kRight], rightPitch + bob + 9.0f * kick - 10.0f * flinch, 0,
         outward(kRight, -12.0f));
    pose(joints.elbow[kRight], rightElbow);
    pose(joints.shoulder[kLeft], leftPitch - bob + 9.0f * kick - 10.0f * flinch, 0,
         outward(kLeft, -28.0f));
    pose(joints.elbow[kLeft], leftElbow);
}

void FigureAnimator::frameTick() {
    const float dt = engine().clock().deltaTime;
    time_ += dt;
    measure(dt);
    const auto* animator = object().getComponent<Animator>();
    const int state = animator ? animator->getInteger("AnimState") : kIdle;
    if (state != state_) {
        state_ = state;
        stateTime_ = 0;
    }
    stateTime_ += dt;

    const MeshRenderer* flash = muzzleFlash.get();
    const bool flashOn = flash && flash->isActiveAndEnabled();
    if (flashOn && !flashWasOn_) kick_ = kKickTime;
    flashWasOn_ = flashOn;
    kick_ = std::max(0.0f, kick_ - dt);
    if (const EnemyDamage* d = damage.get()) {
        if (d->hitPoints < lastHitPoints_ - 1e-3f && state != kDead) flinch_ = kFlinchTime;
        lastHitPoints_ = d->hitPoints;
    }
    flinch_ = std::max(0.0f, flinch_ - dt);

    poseLegs(dt, state);
    poseUpperBody(state);
}

}  // namespace sl
