/*
 * A sphere-shaped collider; center is inherited, so the constructor assigns it in its body.
 */
#pragma once

#include "platform/physics/collider.h"

namespace sl {

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float r, Vec3 center_ = {}) : radius(r) { center = center_; }
    float radius = 0.5f;

    ColliderShape shape() const override;
};

}  // namespace sl
