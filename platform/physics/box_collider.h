/*
 * A collider shaped as a box, its size one on each axis unless given.
 */
#pragma once

#include "platform/physics/collider.h"

namespace sl {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vec3 size_, Vec3 center_ = {}) : size(size_) { center = center_; }
    Vec3 size = Vec3::one();

    ColliderShape shape() const override;
};

}  // namespace sl
