#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sl {

// Assignments to any WatchedFlag so far, in the whole process (the game's objects live on one
// thread).
inline std::uint64_t watchedFlagAssignments = 0;

// A flag that counts its assignments: while watchedFlagAssignments reads as before, every
// such flag holds what it held then, and a reader need not look at a crowd's.
class WatchedFlag {
public:
    constexpr WatchedFlag(bool value = false) : value_(value) {}
    WatchedFlag(const WatchedFlag&) = default;
    WatchedFlag& operator=(bool value) {
        value_ = value;
        ++watchedFlagAssignments;
        return *this;
    }
    WatchedFlag& operator=(const WatchedFlag& other) { return *this = other.value_; }
    operator bool() const { return value_; }

private:
    bool value_;
};

// Makes its object (and the colliders on it and its descendants without a body of their own)
// a simulated body. A kinematic body follows its transform and pushes dynamic ones.
//
// The settings below are read before every fixed step, so they can be changed at any time.
class RigidBody : public Component {
public:
    // Out of line: Body is complete only inside the physics module.
    RigidBody();
    ~RigidBody() override;

    float mass = 1.0f;
    bool useGravity = true;
    WatchedFlag isKinematic = false;  // counted: a step reads the crowd's only after a change
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool freezeRotation = false;

    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;
    void addForce(Vec3 force);  // newtons, for the next step
    void addImpulse(Vec3 impulse);
    void addForceAtPosition(Vec3 force, Vec3 worldPoint);  // also turns the body
    void wakeUp();

    struct Body;
    Body* body() const { return body_.get(); }

protected:
    void enabled() override;
    void disabled() override;
    void destroyed() override;

private:
    friend class PhysicsWorld;
    std::unique_ptr<Body> body_;
    Vec3 restingVelocity_{};  // kept while the body is out of the world
};

}  // namespace sl
