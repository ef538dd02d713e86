/*
 * Forwards calls to the Bullet body while body_ is set. Enabling registers the component with its
 * engine's physics world; disabling, destroying or destructing takes it out again. Without body_,
 * setVelocity stores the value that velocity() then returns, while forces and impulses are
 * dropped, as they are for a kinematic body.
 */
#include "platform/physics/rigid_body.h"

#include "platform/physics/world_local.h"

namespace sl {

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
    if (body_) body_->world.removeBody(*this);
}

void RigidBody::enabled() {
    PhysicsWorld::of(engine()).impl().addBody(*this);
}

void RigidBody::disabled() {
    if (body_) body_->world.removeBody(*this);
}

void RigidBody::destroyed() {
    if (body_) body_->world.removeBody(*this);
}

Vec3 RigidBody::velocity() const {
    return body_ ? fromBt(body_->body->getLinearVelocity()) : restingVelocity_;
}

void RigidBody::setVelocity(Vec3 v) {
    if (!body_) {
        restingVelocity_ = v;
        return;
    }
    if (body_->kinematic) return;  // a kinematic body moves with its transform
    body_->body->setLinearVelocity(toBt(v));
    // Bullet does not move a sleeping body in a step, so the new velocity would have no effect
    // until something woke it.
    body_->body->activate(true);
}

Vec3 RigidBody::angularVelocity() const {
    return body_ ? fromBt(body_->body->getAngularVelocity()) : Vec3::zero();
}

void RigidBody::addForce(Vec3 force) {
    if (!body_ || body_->kinematic) return;
    body_->body->applyCentralForce(toBt(force));
    body_->body->activate(true);
}

void RigidBody::addImpulse(Vec3 impulse) {
    if (!body_ || body_->kinematic) return;
    body_->body->applyCentralImpulse(toBt(impulse));
    body_->body->activate(true);
}

void RigidBody::addForceAtPosition(Vec3 force, Vec3 worldPoint) {
    if (!body_ || body_->kinematic) return;
    // The body turns about its object's origin, where Bullet keeps its centre of mass.
    btRigidBody& b = *body_->body;
    // Bullet wants the offset from the centre of mass, not a world point: a worldPoint of (3, 0,
    // 0) on a body at (1, 0, 0) gives (2, 0, 0).
    b.applyForce(toBt(force), toBt(worldPoint) - b.getCenterOfMassPosition());
    b.activate(true);
}

void RigidBody::wakeUp() {
    if (body_) body_->body->activate(true);
}

}  // namespace sl
