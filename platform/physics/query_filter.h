#pragma once

// Inside the physics module only: what a ray, sweep or overlap query may hit.

#include "platform/physics/world_local.h"

namespace sl {

// Triggers never; the mask by each collider's own layer; never the ignored collider.
struct QueryFilter {
    LayerMask mask = kDefaultRaycastLayers;
    const Collider* ignore = nullptr;

    // Broadphase test: could anything the object carries be hit? Carriers are met through
    // the carrier index, never through Bullet's broadphase.
    bool admits(const btBroadphaseProxy* proxy) const {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const WorldEntry* e = entryOf(object);
        if (!e || e->trigger || e->carrier || (e->rayLayers & mask) == 0) return false;
        return !ignore || e != static_cast<const WorldEntry*>(ignore->body());
    }
    // The same for a carrier the index found; admitted, its parts are placed.
    bool looksAtCarrier(const RigidBody::Body& b) const { return (b.rayLayers & mask) != 0; }
    bool admitsCarrier(RigidBody::Body& b) const {
        if (!looksAtCarrier(b)) return false;
        b.world.placeCarried(b);
        return true;
    }
    // The collider behind a hit on an object (childIndex for a body's compound shape), or
    // nullptr when the filter leaves it out.
    Collider* resolve(const btCollisionObject* object, int childIndex) const {
        const WorldEntry* e = entryOf(object);
        Collider* c = e ? e->colliderAt(childIndex) : nullptr;
        if (!c || c == ignore || !c->body()) return nullptr;
        return (layerBit(c->body()->layer) & mask) ? c : nullptr;
    }
};

// The nearest hit of a convex shape swept through the world.
struct NearestSweep final : btCollisionWorld::ClosestConvexResultCallback {
    NearestSweep(const btVector3& from, const btVector3& to, const QueryFilter& f,
                 bool skipSeparating)
        : ClosestConvexResultCallback(from, to), filter(f), skipSeparating_(skipSeparating) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.admits(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = filter.resolve(r.m_hitCollisionObject, child);
        if (!c) return m_closestHitFraction;
        if (skipSeparating_) {
            btVector3 n =
                normalInWorldSpace
                    ? r.m_hitNormalLocal
                    : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // Touching something it moves away from (or along) does not stop a mover.
            if (n.dot(m_convexToWorld - m_convexFromWorld) >= 0) return m_closestHitFraction;
        }
        collider = c;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    const QueryFilter& filter;
    Collider* collider = nullptr;

private:
    bool skipSeparating_;
};

}  // namespace sl
