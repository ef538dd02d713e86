#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace sl {

class Animator;
class EnemyDamage;
class MeshRenderer;
class SceneObject;

// Poses an articulated figure from its animator's "AnimState" (0 idle, 1 walk, 2 run,
// 3 attack, 4 reload, 5 dead) and from how fast its root really moves: breathing at rest,
// a walk or run whose stride matches the ground speed (the planted foot stays put), the aim
// with a kick on each shot, the reload, a zombie's swipes, a flinch on each hit and the limp
// limbs of the death fall (the kit tips the whole model over). It sits on the model, next to
// the Animator; the joints are the model's child objects, and the body-part colliders on
// them follow every pose.
//
// Joint frames: each joint's local +Y runs back up the bone (limbs hang along -Y), +Z is the
// figure's forward, a positive pitch swings a limb backwards.
//
// The joints' local rotations (and the pelvis height of the spine and the hips) are its own:
// it writes one only when the pose moved it further than kAngleTolerance (kHeightTolerance),
// so a figure at rest or lying dead leaves its transforms, and the colliders on them, alone.
// It is the pose source of the head, the arms and the knees while nothing hears of their
// turns: it holds their new turns and writes them when one of them is read, so a figure
// nobody looks at in a frame (no query reaches it, it is not drawn) touches only its pelvis.
class FigureAnimator : public Component {
public:
    enum Side { kLeft, kRight };

    struct Joints {
        // The upper body, pivoting at the hips. It and the hip joints ride at the pelvis
        // height, which sinks and rises with the stride.
        WatchedRef<SceneObject> spine;
        WatchedRef<SceneObject> head;
        std::array<WatchedRef<SceneObject>, 2> shoulder, elbow, hip, knee;
    };
    // The handles to the figure's parts (joints, muzzleFlash, damage) come last, below.

    bool zombie = false;
    float hunch = 0;          // degrees the upper body leans forward at rest
    float thigh = 0.44f;      // hip to knee, metres
    float shin = 0.42f;       // knee to the sole
    float hipHeight = 0.84f;  // the pelvis above the soles, standing straight

    // The ground speed along the figure's facing the stride follows (metres a second).
    float measuredSpeed() const { return speed_; }
    // Where in the stride the figure is, 0..1 (the left foot lands at 0).
    float stridePhase() const { return phase_; }

    // The stride's length and time at a ground speed: longer and quicker with speed, never
    // longer than the legs reach.
    struct Stride {
        float period;       // seconds for a left and a right step
        float length;       // metres a foot travels while planted
        float stanceShare;  // of the period each foot is planted
    };
    Stride strideFor(float speed) const;

    // The least change of a joint's angle (degrees) and of the pelvis height (metres) that is
    // written: a pose is kept to within these of what the animation asks for.
    static constexpr float kAngleTolerance = 0.25f;
    static constexpr float kHeightTolerance = 0.001f;
    // The sine and cosine of half a pitch: the joint's rotation is {s, 0, 0, c}.
    struct HalfTurn {
        float s, c;
    };
    enum Joint {
        kSpine,
        kHead,
        kShoulderL,
        kShoulderR,
        kElbowL,
        kElbowR,
        kHipL,
        kHipR,
        kKneeL,
        kKneeR,
        kJointCount
    };

    ~FigureAnimator() override;

protected:
    void firstFrame() override;
    void frameTick() override;
    void destroyed() override;

private:
    struct LegPose {
        HalfTurn thigh, knee;
    };
    // The angles a joint is turned by (degrees).
    struct Angles {
        float pitch, yaw, roll;
    };
    // What a frame asks of the joints, worked out before any is written.
    struct Target {
        bool pelvis;  // the dead leave it where it was
        float height;
        std::array<HalfTurn, 4> legs;     // hips, then knees, left first
        std::array<Angles, kHipL> upper;  // kSpine .. kElbowR
    };
    void poseLegs(float dt, int state, float breath, Target& target);
    void poseUpperBody(int state, float breath, Target& target);
    LegPose reach(float forward, float drop) const;
    void measure(float dt);
    // Starts the kick of a shot whose flash just lit and the flinch of a hit.
    void react(float dt, int state);
    void checkParts();
    // Takes the joints' transforms that may be held as their pose source, and lets go of the
    // ones that are no longer its joints.
    void adopt(unsigned changed);
    void release();
    // The turns held, to the joints; their objects read through the handles (a removal may
    // have taken one) or as last checked.
    void writeHeld(bool throughHandles);
    void settleHeld();
    void released(Transform& t);
    Quat turnOf(Joint j) const;
    void turnJoint(Joint j, SceneObject& joint);
    void write(const Target& target);
    void writeJoint(Joint j, Angles to);
    void writePitch(Joint j, HalfTurn turn);
    void writePelvis(float height);

    // What a frame reads and writes, on the lines after the base and the settings.
    // The handles' targets, as last checked (see checkParts).
    struct Parts {
        std::array<SceneObject*, kJointCount> joints{};
        const int* state = nullptr;  // the animator's "AnimState"
        EnemyDamage* damage = nullptr;
        MeshRenderer* flash = nullptr;
    };
    Parts parts_;
    std::uint64_t checkedAt_ = ~std::uint64_t{0};  // Engine::removals() then
    std::uint64_t assignedAt_ = 0;                 // watchedRefAssignments then
    // The angles last set on each upper-body joint.
    std::array<Angles, kHipL> written_{};
    std::array<HalfTurn, kJointCount - kHipL> writtenPitch_{};  // hips and knees
    float writtenHeight_ = 0;
    unsigned posed_ = 0;  // bit j: joint j has been written; bit kJointCount: the pelvis height
    std::uint16_t sourced_ = 0;  // bit j: its pose source
    std::uint16_t held_ = 0;     // bit j: a turn held, not yet written

    Vec3 lastRoot_;
    std::uint64_t heldStamp_ = 0;  // when the turns held changed
    bool heldNow_ = false;         // a turn was held in this frame's write
    bool hasLast_ = false;
    float speed_ = 0;
    float phase_ = 0;
    float time_ = 0;
    float stateTime_ = 0;
    int state_ = -1;
    float kick_ = 0;    // seconds left of a shot's kick
    float flinch_ = 0;  // seconds left of a hit's flinch
    float lastHitPoints_ = 0;
    bool flashWasOn_ = false;

    Ref<Animator> animator_;
    std::array<Ref<SceneObject>, kJointCount> sourcedObjects_;  // handles to what it holds
    // What the joints it holds call when read: kept apart, so that the frame's lines above
    // follow the base.
    struct Source final : PoseSource {
        explicit Source(FigureAnimator& f) : figure(f) {}
        void settlePose() override { figure.settleHeld(); }
        void poseReleased(Transform& t) override { figure.released(t); }
        FigureAnimator& figure;
    } source_{*this};

public:
    // Read only when one was given another target or something was removed (checkParts), so
    // they lie past what a frame works with.
    Joints joints;
    // Shown for a frame on each shot: the aim kicks when it lights.
    WatchedRef<MeshRenderer> muzzleFlash;
    // Read for the flinch: a drop in its hit points is a hit.
    WatchedRef<EnemyDamage> damage;
};

}  // namespace sl
