#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/kit/layers.h"

namespace sl {

class CapsuleCollider;
class PlayerInput;
class SceneObject;

// Walking, running, jumping, crouching, going prone and leaning, on the player object (its
// position is at the feet; its yaw is the view's yaw, set by the camera control). The body is
// a capsule moved through the level with PhysicsWorld::moveCapsule. While leaning, the lean
// proxy (a child carrying a collider on the lean layer) slides out sideways, so an enemy can
// see and shoot the head that peeks round a corner while the body stays in cover.
class PlayerMovement : public Component {
public:
    enum class Pose { Stand, Crouch, Prone };

    float walkSpeed = 4.0f;  // metres per second
    float runSpeed = 6.5f;
    float crouchSpeed = 2.0f;
    float proneSpeed = 0.9f;
    float acceleration = 40.0f;  // towards the wished velocity on the ground, m/s²
    float airControl = 0.25f;    // share of the acceleration while airborne
    float jumpSpeed = 5.0f;
    float gravity = 20.0f;  // the kit's own: a snappier fall than the world's
    float radius = 0.35f;
    float standHeight = 1.8f;
    float crouchHeight = 1.2f;
    float proneHeight = 0.7f;  // no less than twice the radius: the capsule stays upright
    float standEye = 1.65f;    // eye above the feet, per pose
    float crouchEye = 1.05f;
    float proneEye = 0.45f;
    float poseSpeed = 8.0f;  // how fast the eye follows a pose change, per second
    float leanDistance = 0.55f;
    float leanSpeed = 6.0f;
    float stepLength = 2.2f;  // metres between footsteps
    // No map lets the player fall for ever: below this height the feet go back to the start
    // point (where the player stood on the first frame tick, or was last teleported to).
    float floorOfLastResort = -40.0f;
    LayerMask collisionMask = kLevelMask | layerBit(kEnemyLayer);
    Ref<SceneObject> leanProxy;
    Ref<CapsuleCollider> body;  // found on the object when not set

    bool crouched() const { return pose_ == Pose::Crouch; }
    bool prone() const { return pose_ == Pose::Prone; }
    Pose pose() const { return pose_; }
    bool grounded() const { return grounded_; }
    bool running() const { return running_; }
    // Metres per second, as moved last frame.
    Vec3 velocity() const { return velocity_; }
    bool moving() const;
    float height() const;
    // The eye above the feet, easing between poses.
    float eyeHeight() const { return eye_; }
    // -1 fully left .. +1 fully right.
    float leanAmount() const { return lean_; }
    // Sideways offset of the head while leaning, metres (walls shorten it).
    float leanOffset() const { return lean_ * leanReach_; }

    // Changes the pose if there is room to; returns whether the player is now in it.
    bool setPose(Pose pose);
    // Puts the feet at `feet` and stops all motion (spawn points, tests); a fall below the
    // floor of last resort comes back there.
    void teleport(Vec3 feet);
    Vec3 startPoint() const { return start_; }

protected:
    void created() override;
    void frameTick() override;

private:
    void handlePose();
    Vec3 wishedVelocity() const;
    void move(float dt);
    void updateLean(float dt);
    void updateBody();
    void footsteps(float dt);
    bool roomFor(float height) const;
    float heightOf(Pose pose) const;
    float poseEye() const;
    float poseSpeedLimit() const;

    Ref<PlayerInput> input_;
    Pose pose_ = Pose::Stand;
    Vec3 velocity_;
    float verticalSpeed_ = 0;
    bool grounded_ = false;
    bool running_ = false;
    float eye_ = 1.65f;
    float lean_ = 0;
    float leanReach_ = 0;
    float stepDistance_ = 0;
    Vec3 start_;
    bool started_ = false;
};

}  // namespace sl
