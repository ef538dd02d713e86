#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sl {

class RigidBody;

// The shape a collider stands for, in its object's local space before the world scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 size = Vec3::one();  // box
    float radius = 0;         // sphere, capsule
    float height = 0;         // capsule, both caps included
    bool operator==(const ColliderShape&) const = default;
};

// A collision shape on a scene object. Shapes are in the object's local space, scaled by its
// world scale. A trigger reports bodies entering and leaving it to the components of its
// object (triggerEnter / triggerExit) and does not block.
//
// A collider with no rigid body on its object or an ancestor is static: it follows its
// transform but nothing pushes it. It is in the physics world while it is enabled and its
// object is active.
class Collider : public Component {
public:
    // Out of line: Body is complete only inside the physics module.
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    Vec3 center{};  // local offset

    // The body it is attached to while it is in the physics world, else nullptr.
    RigidBody* attachedRigidBody() const;
    // Axis-aligned world bounds, for navigation baking and debugging.
    void worldBounds(Vec3& min, Vec3& max) const;
    // Box, sphere or capsule, with its sizes: what the physics world builds it from.
    virtual ColliderShape shape() const = 0;

    // Internal handle of the physics world.
    struct Body;
    Body* body() const { return body_.get(); }

protected:
    void enabled() override;
    void disabled() override;
    void destroyed() override;

private:
    friend class PhysicsWorld;
    std::unique_ptr<Body> body_;
};

}  // namespace sl
