#pragma once

#include "platform/physics/collider.h"

namespace sl {

// Upright capsule (along the local Y axis); height includes both caps.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float r, float h, Vec3 center_ = {}) : radius(r), height(h) {
        center = center_;
    }
    float radius = 0.5f;
    float height = 2.0f;

    ColliderShape shape() const override;
};

}  // namespace sl
