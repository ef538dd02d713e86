/*
 * Describes the collider as a sphere of its current radius.
 */
#include "platform/physics/sphere_collider.h"

namespace sl {

ColliderShape SphereCollider::shape() const {
    return {ColliderShape::Kind::Sphere, Vec3::zero(), radius, 0};
}

}  // namespace sl
