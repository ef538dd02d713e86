// Ray casts, sphere casts and sphere overlaps.

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"
#include "platform/physics/query_filter.h"
#include "platform/physics/ray_tests.h"

namespace sl {
namespace {

// Runs queries against the Bullet world and turns its results into engine hits. A query refuses
// unusable input, syncs the world for its mask, then runs a callback whose filter decides which
// colliders count. Rays share beginRay for the first steps; the sphere queries do them on their
// own and add a second pass over the carriers into the same callback. Bullet gives ray and sweep
// hits as fractions of the segment, so the length that built the segment must also turn a fraction
// back into a distance.
bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A usable query direction and distance, or false for a zero direction, a distance that is
// not positive, or numbers that are not numbers.
bool aim(Vec3 origin, Vec3 direction, float maxDistance, Vec3& unit) {
    // Written as a negated comparison so that a NaN distance is refused too. Infinity passes on
    // purpose: reachFrom turns it into a finite length.
    if (!finite(origin) || !finite(direction) || !(maxDistance > 0)) return false;
    unit = direction.normalized();
    return unit != Vec3::zero();
}

RaycastHit makeHit(Vec3 point, Vec3 normal, float distance, Collider& c) {
    RaycastHit hit;
    hit.point = point;
    hit.normal = normal.normalized();
    hit.distance = distance;
    hit.collider = &c;
    hit.object = &c.object();
    hit.rigidBody = c.attachedRigidBody();
    return hit;
}

// For a compound shape the triangle index carries the child's index, which the filter needs to
// find the collider; -1 means that no child was named.
int childOf(const btCollisionWorld::LocalRayResult& r) {
    return r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
}

struct NearestRay final : btCollisionWorld::ClosestRayResultCallback {
    NearestRay(const btVector3& from, const btVector3& to, const QueryFilter& f)
        : ClosestRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.admits(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        Collider* c = filter.resolve(r.m_collisionObject, childOf(r));
        // Handing back the unchanged fraction keeps a refused hit from shortening the ray. With
        // nothing found yet (1.0), a refused hit at 0.3 still lets one at 0.6 be found behind it.
        if (!c) return m_closestHitFraction;
        collider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const QueryFilter& filter;
    Collider* collider = nullptr;
};

struct EveryRay final : btCollisionWorld::AllHitsRayResultCallback {
    EveryRay(const btVector3& from, const btVector3& to, const QueryFilter& f)
        : AllHitsRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.admits(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r,
                             bool normalInWorldSpace) override {
        Collider* c = filter.resolve(r.m_collisionObject, childOf(r));
        if (!c) return m_closestHitFraction;
        // Pushed only for hits that are also passed to the base class, which appends to its own
        // arrays; a push without that call would pair later colliders with the wrong points.
        colliders.push_back(c);
        return AllHitsRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
    const QueryFilter& filter;
    std::vector<Collider*> colliders;  // beside Bullet's arrays, index for index
};

struct Touching final : btCollisionWorld::ContactResultCallback {
    Touching(const btCollisionObject& p, const QueryFilter& f) : probe(p), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.admits(proxy); }
    btScalar addSingleResult(btManifoldPoint& /*cp*/, const btCollisionObjectWrapper* w0,
                             int /*partId0*/, int index0, const btCollisionObjectWrapper* w1,
                             int /*partId1*/, int index1) override {
        // Bullet may pass the probe as either of the two objects, so the other object and its
        // child index must be taken from the same side.
        bool probeFirst = w0->getCollisionObject() == &probe;
        const btCollisionObject* other =
            probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = filter.resolve(other, probeFirst ? index1 : index0);
        // One collider can yield several contact points, and the carrier pass adds to this list as
        // well, so duplicates are dropped here.
        if (c && std::find(colliders.begin(), colliders.end(), c) == colliders.end())
            colliders.push_back(c);
        return 0;
    }
    const btCollisionObject& probe;
    const QueryFilter& filter;
    std::vector<Collider*> colliders;
};

}  // namespace

// A finite distance is returned as it is. For an infinite one, the farthest point of the
// broadphase box from any origin is one of its corners, so the farthest corner plus one ends the
// segment beyond the box. From the centre of a box running from -10 to 10 on each axis that is
// about 17.3 + 1 = 18.3.
float PhysicsWorld::Impl::reachFrom(Vec3 origin, float maxDistance) const {
    if (std::isfinite(maxDistance)) return maxDistance;
    btVector3 lo, hi;
    broadphase.getBroadphaseAabb(lo, hi);
    float farthest = 0;
    for (int corner = 0; corner < 8; ++corner) {
        // The three low bits of the counter pick high or low for x, y and z: corner 5 is high x,
        // low y, high z.
        Vec3 p{corner & 1 ? hi.x() : lo.x(), corner & 2 ? hi.y() : lo.y(),
               corner & 4 ? hi.z() : lo.z()};
        farthest = std::max(farthest, distance(p, origin));
    }
    return farthest + 1.0f;
}

bool PhysicsWorld::beginRay(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                            RaySegment& segment) const {
    Vec3 unit;
    if (!aim(origin, direction, maxDistance, unit)) return false;
    // Must come before reachFrom, which may measure the broadphase bounds that a sync can change.
    impl_->syncForQuery(mask);
    ++rayCount_;
    segment.reach = impl_->reachFrom(origin, maxDistance);
    segment.from = origin;
    segment.to = origin + unit * segment.reach;
    return true;
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance,
                           LayerMask mask) const {
    hit = {};
    RaySegment segment;
    if (!beginRay(origin, direction, maxDistance, mask, segment)) return false;
    QueryFilter filter{mask, nullptr};
    const btVector3 from = toBt(segment.from), to = toBt(segment.to);
    NearestRay ray(from, to, filter);
    rayTestExact(*impl_, filter, from, to, ray, true);
    if (!ray.hasHit() || !ray.collider) return false;
    // The direction has unit length, so fraction times reach is a world distance: 0.25 of a reach
    // of 20 is 5.
    hit = makeHit(fromBt(ray.m_hitPointWorld), fromBt(ray.m_hitNormalWorld),
                  ray.m_closestHitFraction * segment.reach, *ray.collider);
    return true;
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vec3 origin, Vec3 direction, float maxDistance,
                                                 LayerMask mask) const {
    std::vector<RaycastHit> hits;
    RaySegment segment;
    if (!beginRay(origin, direction, maxDistance, mask, segment)) return hits;
    const float reach = segment.reach;
    QueryFilter filter{mask, nullptr};
    const btVector3 from = toBt(segment.from), to = toBt(segment.to);
    EveryRay ray(from, to, filter);
    rayTestExact(*impl_, filter, from, to, ray);
    hits.reserve(ray.colliders.size());
    // In Bullet's order: the game walks them as the query yields them.
    for (std::size_t i = 0; i < ray.colliders.size(); ++i) {
        hits.push_back(makeHit(fromBt(ray.m_hitPointWorld[i]), fromBt(ray.m_hitNormalWorld[i]),
                               ray.m_hitFractions[i] * reach, *ray.colliders[i]));
    }
    return hits;
}

bool PhysicsWorld::sphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                              float maxDistance, LayerMask mask) const {
    hit = {};
    Vec3 unit;
    if (!aim(origin, direction, maxDistance, unit) || !(radius > 0) || !std::isfinite(radius))
        return false;
    impl_->syncForQuery(mask);
    const float reach = impl_->reachFrom(origin, maxDistance);
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + unit * reach);
    btSphereShape ball(radius);
    QueryFilter filter{mask, nullptr};
    NearestSweep sweep(from, to, filter, false);
    const btTransform start(btQuaternion::getIdentity(), from),
        end(btQuaternion::getIdentity(), to);
    impl_->world.convexSweepTest(&ball, start, end, sweep);
    // Reports into the same sweep as the world test, so the result is read only after both.
    impl_->sweepCarriers(ball, start, end, sweep, filter);
    if (!sweep.hasHit() || !sweep.collider) return false;
    // The distance is how far the ball's centre travels, not how far away the contact point is: a
    // ball of radius 1 sent straight at a wall 10 ahead stops at about 9.
    hit = makeHit(fromBt(sweep.m_hitPointWorld), fromBt(sweep.m_hitNormalWorld),
                  sweep.m_closestHitFraction * reach, *sweep.collider);
    return true;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius,
                                                   LayerMask mask) const {
    if (!finite(center) || !(radius > 0) || !std::isfinite(radius)) return {};
    impl_->syncForQuery(mask);
    btSphereShape ball(radius);
    // The probe is never added to the world; it and its shape only need to outlive the two contact
    // passes below.
    btCollisionObject probe;
    probe.setCollisionShape(&ball);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(center)));
    QueryFilter filter{mask, nullptr};
    Touching touching(probe, filter);
    impl_->world.contactTest(&probe, touching);
    impl_->contactCarriers(probe, touching, filter);
    return touching.colliders;
}

}  // namespace sl
