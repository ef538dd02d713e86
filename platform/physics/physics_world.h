#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/service.h"
#include "platform/physics/collider.h"
#include "platform/physics/layers.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigid_body.h"

namespace sl {

class Engine;

// The physics world of an engine: engine.service<PhysicsWorld>(). Steps on the engine's fixed
// steps, then reports trigger enters and exits.
//
// Queries see colliders where their transforms are now: a collider added or moved during the
// frame is found by the next query at its new place. A change of a collider's shape, centre,
// trigger flag or layer is seen from the next frame pass (or fixed step) on.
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
    // The ray a query casts, clipped to the world: counted and synced once here.
    struct RaySegment {
        Vec3 from, to;
        float reach = 0;
    };
    bool beginRay(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                  RaySegment& segment) const;

    // The world's side of the components' handles.
    static std::unique_ptr<Collider::Body>& handle(Collider& c) { return c.body_; }
    static std::unique_ptr<RigidBody::Body>& handle(RigidBody& b) { return b.body_; }
    static Vec3& restingVelocity(RigidBody& b) { return b.restingVelocity_; }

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
