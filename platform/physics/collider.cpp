/*
 * Puts a collider into its engine's physics world and takes it out again, and computes its world
 * bounds. Enabling adds it; disabling, destruction and the destructor ask for removal only while
 * body_ is set. Bounds need only the transform and shape.
 */
#include "platform/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/physics/world_local.h"

namespace sl {
namespace {

Vec3 absolute(Vec3 v) {
    return {std::abs(v.x), std::abs(v.y), std::abs(v.z)};
}

}  // namespace

Collider::Collider() = default;

Collider::~Collider() {
    // The world's teardown resets body_, so a collider that outlives its world skips this.
    if (body_) body_->world.removeCollider(*this);
}

void Collider::enabled() {
    PhysicsWorld::of(engine()).impl().addCollider(*this);
}

void Collider::disabled() {
    if (body_) body_->world.removeCollider(*this);
}

void Collider::destroyed() {
    if (body_) body_->world.removeCollider(*this);
}

RigidBody* Collider::attachedRigidBody() const {
    return body_ && body_->owner ? &body_->owner->rigidBody : nullptr;
}

// From the transform as it is now, whether or not the collider is in the world.
void Collider::worldBounds(Vec3& min, Vec3& max) const {
    const Pose pose = worldPose(transform());
    const ColliderShape s = shape();
    const Vec3 k = absolute(pose.scale);
    // The offset keeps the scale's sign, unlike the sizes: centre x 1 under scale -2 lands at -2
    // before rotation.
    const Vec3 c = pose.position + pose.rotation * scale(pose.scale, center);
    Vec3 half;
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            const Vec3 h = absolute(scale(s.size, k)) * 0.5f;
            // Summing absolute axes encloses every corner: half extents of 1 turned 45 degrees
            // about up reach about 1.41 along x.
            half = absolute(pose.rotation * Vec3::right()) * h.x +
                   absolute(pose.rotation * Vec3::up()) * h.y +
                   absolute(pose.rotation * Vec3::forward()) * h.z;
            break;
        }
        case ColliderShape::Kind::Sphere: {
            const float r = std::abs(s.radius) * std::max({k.x, k.y, k.z});
            half = {r, r, r};
            break;
        }
        case ColliderShape::Kind::Capsule: {
            const float r = std::abs(s.radius) * std::max(k.x, k.z);
            // Height includes both caps: height 2, radius 0.5 leaves 0.5 here; height 0.5 clamps
            // to 0, a sphere.
            const float segment = std::max(std::abs(s.height) * k.y * 0.5f - r, 0.0f);
            half = absolute(pose.rotation * Vec3::up()) * segment + Vec3{r, r, r};
            break;
        }
    }
    min = c - half;
    max = c + half;
}

}  // namespace sl
