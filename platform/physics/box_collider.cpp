/*
 * Builds a box shape from the current size, leaving radius and height zero.
 */
#include "platform/physics/box_collider.h"

namespace sl {

ColliderShape BoxCollider::shape() const {
    return {ColliderShape::Kind::Box, size, 0, 0};
}

}  // namespace sl
