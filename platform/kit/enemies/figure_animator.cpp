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

// Quat::euler(pitch, yaw, roll) (roll, then pitch, then yaw), with no work for a zero yaw or
// roll: most joints only pitch.
Quat jointRotation(float pitch, float yaw, float roll) {
    constexpr float kHalf = 0.5f * kDegToRad;
    const float sp = std::sin(pitch * kHalf), cp = std::cos(pitch * kHalf);
    Quat q{sp, 0, 0, cp};
    if (yaw != 0) {
        const float sy = std::sin(yaw * kHalf), cy = std::cos(yaw * kHalf);
        q = {cy * sp, sy * cp, -sy * sp, cy * cp};
    }
    if (roll != 0) {
        const float sr = std::sin(roll * kHalf), cr = std::cos(roll * kHalf);
        q = {q.x * cr + q.y * sr, q.y * cr - q.x * sr, q.w * sr + q.z * cr, q.w * cr - q.z * sr};
    }
    return q;
}

float smoothStep(float t) {
    t = clamp01(t);
    return t * t * (3 - 2 * t);
}

bool near(float a, float b, float tolerance) {
    return std::abs(a - b) <= tolerance;
}

// x wrapped into 0..1, for x >= 0: fmod(x, 1) without its call.
float wrap(float x) {
    return x < 1 ? x : x - std::floor(x);
}

FigureAnimator::HalfTurn halfTurn(float degrees) {
    const float h = degrees * (0.5f * kDegToRad);
    return {std::sin(h), std::cos(h)};
}

// The squared chord between two pitches kAngleTolerance apart (see writePitch).
const float kPitchChord2 = [] {
    const float chord = 2 * std::sin(FigureAnimator::kAngleTolerance * kDegToRad / 4);
    return chord * chord;
}();

// Hips and knees, left and right, lying dead.
const std::array<FigureAnimator::HalfTurn, 4> kDeadLegs = {halfTurn(-25.0f), halfTurn(-35.0f),
                                                           halfTurn(40.0f), halfTurn(55.0f)};

// The joints whose turns it may hold: the spine and the hips are written every frame the
// pelvis rides up or down, so their lines are touched anyway.
constexpr unsigned kHoldable = (1u << FigureAnimator::kHead) | (1u << FigureAnimator::kShoulderL) |
                               (1u << FigureAnimator::kShoulderR) |
                               (1u << FigureAnimator::kElbowL) | (1u << FigureAnimator::kElbowR) |
                               (1u << FigureAnimator::kKneeL) | (1u << FigureAnimator::kKneeR);

// A breath every 3.5 s (radians a second).
constexpr float kBreathRate = 2 * kPi / 3.5f;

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

// Every write stamps the joint's transform, and the physics world then looks again at the
// body parts under it: a joint the pose has not moved is left alone.
void FigureAnimator::writeJoint(Joint j, Angles to) {
    const unsigned bit = 1u << j;
    Angles& was = written_[j];
    if ((posed_ & bit) && near(to.pitch, was.pitch, kAngleTolerance) &&
        near(to.yaw, was.yaw, kAngleTolerance) && near(to.roll, was.roll, kAngleTolerance)) {
        return;
    }
    SceneObject* o = parts_.joints[j];
    if (!o) return;
    was = to;
    posed_ |= bit;
    turnJoint(j, *o);
}

// A joint that only pitches (a leg's), kept within kAngleTolerance by the chord between its
// rotations: for pitches a and b that is 2 sin(|a - b| / 4), so the test is the same.
void FigureAnimator::writePitch(Joint j, HalfTurn turn) {
    const unsigned bit = 1u << j;
    HalfTurn& was = writtenPitch_[static_cast<std::size_t>(j - kHipL)];
    const float ds = turn.s - was.s, dc = turn.c - was.c;
    if ((posed_ & bit) && ds * ds + dc * dc <= kPitchChord2) return;
    SceneObject* o = parts_.joints[j];
    if (!o) return;
    was = turn;
    posed_ |= bit;
    turnJoint(j, *o);
}

// A joint the figure is the pose source of has its turn held; any other is turned now.
void FigureAnimator::turnJoint(Joint j, SceneObject& joint) {
    const unsigned bit = 1u << j;
    if (sourced_ & bit) {
        held_ = static_cast<std::uint16_t>(held_ | bit);
        heldNow_ = true;
        return;
    }
    joint.transform().setLocalRotation(turnOf(j));
}

Quat FigureAnimator::turnOf(Joint j) const {
    if (j >= kHipL) {
        const HalfTurn& t = writtenPitch_[static_cast<std::size_t>(j - kHipL)];
        return {t.s, 0, 0, t.c};
    }
    const Angles& a = written_[j];
    return jointRotation(a.pitch, a.yaw, a.roll);
}

void FigureAnimator::writeHeld(bool throughHandles) {
    const unsigned held = held_;
    held_ = 0;
    for (int j = 0; j < kJointCount; ++j) {
        if (!(held & (1u << j))) continue;
        SceneObject* o = throughHandles ? sourcedObjects_[static_cast<std::size_t>(j)].get()
                                        : parts_.joints[static_cast<std::size_t>(j)];
        if (o) o->transform().settleTurn(turnOf(static_cast<Joint>(j)), heldStamp_);
    }
}

void FigureAnimator::settleHeld() {
    if (held_) writeHeld(engine().removals() != checkedAt_);
}

void FigureAnimator::released(Transform& t) {
    for (std::size_t j = 0; j < kJointCount; ++j) {
        if (!(sourced_ & (1u << j)) || &parts_.joints[j]->transform() != &t) continue;
        sourced_ = static_cast<std::uint16_t>(sourced_ & ~(1u << j));
        sourcedObjects_[j].reset();
    }
}

void FigureAnimator::adopt(unsigned changed) {
    for (std::size_t j = 0; j < kJointCount; ++j) {
        const unsigned bit = 1u << j;
        if (!(changed & bit) || !(kHoldable & bit)) continue;
        if (sourced_ & bit) {
            if (SceneObject* was = sourcedObjects_[j].get())
                was->transform().setPoseSource(nullptr);
            sourced_ = static_cast<std::uint16_t>(sourced_ & ~bit);
            sourcedObjects_[j].reset();
        }
        SceneObject* now = parts_.joints[j];
        if (!now || now->transform().turnsAreHeard()) continue;
        now->transform().setPoseSource(&source_);
        sourced_ = static_cast<std::uint16_t>(sourced_ | bit);
        sourcedObjects_[j] = now;
    }
}

// Letting go of a joint writes what is held first (Transform::setPoseSource).
void FigureAnimator::release() {
    for (std::size_t j = 0; j < kJointCount; ++j) {
        if (SceneObject* o = sourcedObjects_[j].get()) o->transform().setPoseSource(nullptr);
        sourcedObjects_[j].reset();
    }
    sourced_ = 0;
    held_ = 0;
}

void FigureAnimator::destroyed() {
    release();
}

// Gone without being destroyed (its engine going down): no turn is written then.
FigureAnimator::~FigureAnimator() {
    held_ = 0;
    release();
}

// The spine and both hips ride at the pelvis height.
void FigureAnimator::writePelvis(float height) {
    const unsigned bit = 1u << kJointCount;
    if ((posed_ & bit) && near(height, writtenHeight_, kHeightTolerance)) return;
    for (Joint j : {kSpine, kHipL, kHipR}) {
        if (SceneObject* o = parts_.joints[j]) {
            Vec3 p = o->transform().localPosition();
            p.y = height;
            o->transform().setLocalPosition(p);
        }
    }
    writtenHeight_ = height;
    posed_ |= bit;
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
            // The last of a stop is no motion the eye sees: at rest, the pose settles.
            if (std::abs(speed_) < 1e-3f) speed_ = 0;
        }
    }
    lastRoot_ = here;
    hasLast_ = true;
}

// The law of cosines gives the cosines of the knee's and the hip's angles, and a joint's
// rotation needs only the sine and cosine of half its angle: no angle is ever worked out.
FigureAnimator::LegPose FigureAnimator::reach(float forward, float drop) const {
    const float l1 = thigh, l2 = shin;
    const float r = std::sqrt(forward * forward + drop * drop);
    const float d = std::clamp(r, std::abs(l1 - l2) + 0.05f, l1 + l2 - 1e-4f);
    const float cosKnee = std::clamp((l1 * l1 + l2 * l2 - d * d) / (2 * l1 * l2), -1.0f, 1.0f);
    // The knee bends by pi less the angle at the knee: its cosine is -cosKnee, and half of
    // it lies within a quarter turn.
    const HalfTurn knee{std::sqrt(0.5f * (1 + cosKnee)), std::sqrt(0.5f * (1 - cosKnee))};
    // The thigh swings ahead of the line from hip to sole by the angle at the hip, as the
    // knee bends forward of that line; the sole is always below the hip.
    const float cosHip = std::clamp((l1 * l1 + d * d - l2 * l2) / (2 * l1 * d), -1.0f, 1.0f);
    const float sinHip = std::sqrt(1 - cosHip * cosHip);
    const float cosTowards = r > 0 ? drop / r : 1.0f, sinTowards = r > 0 ? forward / r : 0.0f;
    const float cosAhead = cosTowards * cosHip - sinTowards * sinHip;
    const float sinAhead = sinTowards * cosHip + cosTowards * sinHip;
    // Near a half turn (legs whose shin outreaches the thigh) the half-angle sine is taken
    // from the cosine; elsewhere from the sine, which keeps small swings exact.
    const float halfCos = std::sqrt(0.5f * (1 + cosAhead));
    const float halfSin = halfCos > 0.5f
                              ? sinAhead / (2 * halfCos)
                              : std::copysign(std::sqrt(0.5f * (1 - cosAhead)), sinAhead);
    // A forward swing is a negative pitch.
    return {{-halfSin, halfCos}, knee};
}

void FigureAnimator::poseLegs(float dt, int state, float breath, Target& target) {
    if (state == kDead) {
        target.legs = kDeadLegs;
        target.pelvis = false;
        return;
    }
    const Stride stride = strideFor(speed_);
    phase_ = wrap(phase_ + dt / stride.period);
    const float moving = clamp01(std::abs(speed_) / 0.5f);
    const float lift = std::min(0.14f, 0.05f + 0.03f * std::abs(speed_)) * moving;
    const float longest = (thigh + shin) * 0.999f;

    float offset[2], raise[2];
    for (int s = 0; s < 2; ++s) {
        const float p = wrap(phase_ + (s == kRight ? 0.5f : 0.0f));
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
    height -= 0.006f * (1 - moving) * (1 + breath);
    target.pelvis = true;
    target.height = height;
    for (int s = 0; s < 2; ++s) {
        const LegPose leg = reach(offset[s], height - raise[s]);
        target.legs[static_cast<std::size_t>(s)] = leg.thigh;
        target.legs[static_cast<std::size_t>(2 + s)] = leg.knee;
    }
}

void FigureAnimator::poseUpperBody(int state, float breath, Target& target) {
    auto pose = [&target](Joint j, float pitch, float yaw = 0, float roll = 0) {
        target.upper[j] = {pitch, yaw, roll};
    };
    if (state == kDead) {
        pose(kSpine, hunch * 0.3f - 15.0f);
        pose(kHead, -25.0f, 20.0f);
        pose(kShoulderL, -110.0f, 0, outward(kLeft, 55.0f));
        pose(kShoulderR, -90.0f, 0, outward(kRight, 55.0f));
        pose(kElbowL, -25.0f);
        pose(kElbowR, -25.0f);
        return;
    }
    const float moving = clamp01(std::abs(speed_) / 1.5f);
    const float kick = kick_ / kKickTime;
    const float flinch = flinch_ > 0 ? std::sin(kPi * flinch_ / kFlinchTime) : 0.0f;
    const float running = clamp01((std::abs(speed_) - 2.5f) / 1.5f);
    const float swing = moving > 0 ? std::sin(phase_ * 2 * kPi) : 0.0f;

    const float lean = hunch + 1.2f * breath * (1 - moving) + 7.0f * running - 4.0f * kick;
    // A hit twists the body about its upright: the head stays where it was aimed at.
    pose(kSpine, lean, 5.0f * swing * moving + 14.0f * flinch);
    // The head keeps its eyes on the target whatever the body does.
    pose(kHead, -(lean - hunch) * 0.5f - hunch * 0.6f + 8.0f * flinch, -4.0f * swing * moving);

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
                const float k = cycles < 0 ? 0.0f : wrap(cycles);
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
            pose(static_cast<Joint>(kShoulderL + s), pitch - 25.0f * flinch, 0, roll);
            pose(static_cast<Joint>(kElbowL + s), elbow);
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
    pose(kShoulderR, rightPitch + bob + 9.0f * kick - 10.0f * flinch, 0, outward(kRight, -12.0f));
    pose(kElbowR, rightElbow);
    pose(kShoulderL, leftPitch - bob + 9.0f * kick - 10.0f * flinch, 0, outward(kLeft, -28.0f));
    pose(kElbowL, leftElbow);
}

// Handles cost a look at their target's life each: the parts are kept as plain pointers and
// their handles checked again only when the engine has removed something since, or when a
// handle was given another target.
void FigureAnimator::checkParts() {
    const std::uint64_t removals = engine().removals();
    // Nothing removed and no handle given another target since the last look: the parts
    // stand, and the handles, a few cache lines of every figure, are not read.
    if (removals == checkedAt_ && watchedRefAssignments == assignedAt_ && parts_.state) return;
    // What it holds goes to the joints it was held for, before they may change.
    if (held_) writeHeld(removals != checkedAt_);
    assignedAt_ = watchedRefAssignments;
    const bool recheck = removals != checkedAt_;
    checkedAt_ = removals;
    auto refresh = [recheck](const auto& ref, auto*& part) {
        if (recheck || ref.raw() != part) part = ref.get();
    };
    unsigned changed = 0;
    auto refreshJoint = [&](const WatchedRef<SceneObject>& ref, int j) {
        SceneObject* was = parts_.joints[static_cast<std::size_t>(j)];
        refresh(ref, parts_.joints[static_cast<std::size_t>(j)]);
        // Another object in the joint's place: pose it whole, pelvis height included.
        if (parts_.joints[static_cast<std::size_t>(j)] != was) {
            posed_ &= ~((1u << j) | (1u << kJointCount));
            changed |= 1u << j;
        }
    };
    refreshJoint(joints.spine, kSpine);
    refreshJoint(joints.head, kHead);
    for (int s = 0; s < 2; ++s) {
        const auto side = static_cast<std::size_t>(s);
        refreshJoint(joints.shoulder[side], kShoulderL + s);
        refreshJoint(joints.elbow[side], kElbowL + s);
        refreshJoint(joints.hip[side], kHipL + s);
        refreshJoint(joints.knee[side], kKneeL + s);
    }
    adopt(changed);
    refresh(damage, parts_.damage);
    refresh(muzzleFlash, parts_.flash);
    if (recheck || !parts_.state) {
        Animator* animator = animator_.get();
        if (!animator && (animator = object().getComponent<Animator>())) animator_ = animator;
        parts_.state = animator ? &animator->integer("AnimState") : nullptr;
    }
}

// A crowd's figures lie apart in memory: the joints a frame writes are fetched while the
// pose is worked out, and the pose is written once it is known.
void FigureAnimator::frameTick() {
    __builtin_prefetch(parts_.state);
    __builtin_prefetch(parts_.damage);
    __builtin_prefetch(parts_.flash);
    checkParts();
    for (std::size_t j = 0; j < kJointCount; ++j) {
        SceneObject* o = parts_.joints[j];
        if (!o || (sourced_ & (1u << j))) continue;
        // A write touches the local values and the change stamp, on the transform's first
        // cache line.
        __builtin_prefetch(&o->transform(), 1);
    }
    const float dt = engine().clock().deltaTime;
    time_ += dt;
    measure(dt);
    const int state = parts_.state ? *parts_.state : kIdle;
    if (state != state_) {
        state_ = state;
        stateTime_ = 0;
    }
    stateTime_ += dt;

    // Breathing shows only below a walk.
    const float breath = std::abs(speed_) < 1.5f ? std::sin(time_ * kBreathRate) : 0.0f;
    Target target;
    poseLegs(dt, state, breath, target);
    // Only the upper body kicks and flinches: the flash and the damage are read last.
    react(dt, state);
    poseUpperBody(state, breath, target);
    write(target);
}

void FigureAnimator::react(float dt, int state) {
    const MeshRenderer* flash = parts_.flash;
    const bool flashOn = flash && flash->isActiveAndEnabled();
    if (flashOn && !flashWasOn_) kick_ = kKickTime;
    flashWasOn_ = flashOn;
    kick_ = std::max(0.0f, kick_ - dt);
    if (const EnemyDamage* d = parts_.damage) {
        if (d->hitPoints < lastHitPoints_ - 1e-3f && state != kDead) flinch_ = kFlinchTime;
        lastHitPoints_ = d->hitPoints;
    }
    flinch_ = std::max(0.0f, flinch_ - dt);
}

void FigureAnimator::write(const Target& target) {
    heldNow_ = false;
    if (target.pelvis) writePelvis(target.height);
    for (int s = 0; s < 2; ++s) {
        writePitch(static_cast<Joint>(kHipL + s), target.legs[static_cast<std::size_t>(s)]);
        writePitch(static_cast<Joint>(kKneeL + s), target.legs[static_cast<std::size_t>(2 + s)]);
    }
    for (int j = 0; j < kHipL; ++j)
        writeJoint(static_cast<Joint>(j), target.upper[static_cast<std::size_t>(j)]);
    // The turns held this frame changed now, whenever they are written.
    if (heldNow_) heldStamp_ = Transform::takeStamp();
}

}  // namespace sl
