/*
 * Builds a capsule shape from the current radius and height, leaving size zero.
 */
#include "platform/physics/capsule_collider.h"

namespace sl {

ColliderShape CapsuleCollider::shape() const {
    return {ColliderShape::Kind::Capsule, Vec3::zero(), radius, height};
}

}  // namespace sl
