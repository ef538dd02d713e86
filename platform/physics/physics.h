#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/service.h"

namespace sl {

class Engine;
class SceneObject;
class Transform;
class Collider;
class RigidBody;

// Bit i set: layer i takes part.
using LayerMask = std::uint32_t;
constexpr LayerMask layerBit(int layer) {
    return LayerMask{1} << layer;
}
constexpr LayerMask kAllLayers = 0xffffffffu;
constexpr int kIgnoreRaycastLayer = 2;
// What a ray sees when no mask is given.
constexpr LayerMask kDefaultRaycastLayers = kAllLayers & ~layerBit(kIgnoreRaycastLayer);

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    SceneObject* object = nullptr;   // the collider's object
    RigidBody* rigidBody = nullptr;  // the body the collider belongs to, if any
    Transform* transform() const;    // the collider's transform
};

// A collision shape on a scene object. Shapes are in the object's local space, scaled by its
// world scale. A trigger reports bodies entering and leaving it to the components of its
// object (triggerEnter / triggerExit) and does not block.
class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{};  // local offset

    RigidBody* attachedRigidBody() const;
    // Axis-aligned world bounds, for navigation baking and debugging.
    void worldBounds(Vec3& min, Vec3& max) const;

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

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vec3 size_, Vec3 center_ = {}) : size(size_) { center = center_; }
    Vec3 size = Vec3::one();
};

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float r, Vec3 center_ = {}) : radius(r) { center = center_; }
    float radius = 0.5f;
};

// Upright capsule (along the local Y axis); height includes both caps.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float r, float h, Vec3 center_ = {}) : radius(r), height(h) {
        center = center_;
    }
    float radius = 0.5f;
    float height = 2.0f;
};

// Makes its object (and the colliders on it and its descendants without a body of their own)
// a simulated body. A kinematic body follows its transform and pushes dynamic ones.
class RigidBody : public Component {
public:
    float mass = 1.0f;
    bool useGravity = true;
    bool isKinematic = false;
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
};

// The physics world of an engine: engine.service<PhysicsWorld>(). Steps on the engine's fixed
// steps, then reports trigger enters and exits.
class PhysicsWorld : public Service {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    static PhysicsWorld& of(Engine& engine);
    // The world of the running engine.
    static PhysicsWorld& current();

    Vec3 gravity() const;
    void setGravity(Vec3 g);
    // Whether layers a and b collide (both ways). All pairs collide by default.
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // The nearest hit within maxDistance on the mask. Triggers are not hit.
    bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit,
                 float maxDistance = std::numeric_limits<float>::infinity(),
                 LayerMask mask = kDefaultRaycastLayers) const;
    // Every hit within maxDistance on the mask, in the order the query yields them (not sorted
    // by distance). Triggers are not hit.
    std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                       LayerMask mask = kDefaultRaycastLayers) const;
    // A sphere swept from origin along direction: the first blocking hit.
    bool sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance,
                    LayerMask mask = kDefaultRaycastLayers) const;
    // Colliders overlapping a sphere (triggers excluded).
    std::vector<Collider*> overlapSphere(Vec3 center, float radius,
                                         LayerMask mask = kDefaultRaycastLayers) const;
    // Moves a capsule (radius, height, its centre at `position`) by `motion`, sliding along
    // what it meets; returns the new centre. Used by the player movement.
    Vec3 moveCapsule(Vec3 position, float radius, float height, Vec3 motion, LayerMask mask,
                     const Collider* ignore, bool* grounded = nullptr) const;

    // Ray casts issued since the counter was last reset (benchmarks).
    std::uint64_t rayCount() const { return rayCount_; }
    void resetRayCount() { rayCount_ = 0; }

    void fixedStep(float dt) override;

    struct Impl;
    Impl& impl() const { return *impl_; }

private:
    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    mutable std::uint64_t rayCount_ = 0;
};

// Shorthands on the running engine's world.
namespace Physics {
bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit,
             float maxDistance = std::numeric_limits<float>::infinity(),
             LayerMask mask = kDefaultRaycastLayers);
std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                   LayerMask mask = kDefaultRaycastLayers);
}  // namespace Physics

}  // namespace sl
