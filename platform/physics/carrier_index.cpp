// The carrier index: where queries find the crowd, and how the crowd stays out of Bullet's
// world while nothing a step moves is near it (see CarrierIndex).

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/physics/capsule_tests.h"
#include "platform/physics/query_filter.h"
#include "platform/physics/world_local.h"

namespace sl {
namespace {

// How far past its bounds an awake dynamic body may get in the coming steps, beyond its speed:
// the carriers it may meet are in the broadphase before it gets there.
constexpr btScalar kMoverReach = 0.5f;
constexpr btScalar kMoverSteps = 2;
// Up to this many dynamic bodies and triggers, a carrier's bounds are tested against each.
constexpr std::size_t kFewMovers = 32;

// How far from its origin a query's shape reaches.
btScalar reachOf(const btCollisionShape& shape) {
    btVector3 centre;
    btScalar radius;
    shape.getBoundingSphere(centre, radius);
    return centre.length() + radius;
}

// What a cast meets on a part, handed on as Bullet's compound cast does: naming the part.
struct PartHits final : btCollisionWorld::ConvexResultCallback {
    PartHits(btCollisionWorld::ConvexResultCallback& to, int part) : user(to), index(part) {
        m_closestHitFraction = user.m_closestHitFraction;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool inWorld) override {
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = -1;
        info.m_triangleIndex = index;
        if (!r.m_localShapeInfo) r.m_localShapeInfo = &info;
        const btScalar fraction = user.addSingleResult(r, inWorld);
        m_closestHitFraction = user.m_closestHitFraction;
        return fraction;
    }
    btCollisionWorld::ConvexResultCallback& user;
    int index;
};

// A contact with a part, handed on as Bullet's contact test hands on its points.
struct PartContacts final : btManifoldResult {
    PartContacts(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                 btCollisionWorld::ContactResultCallback& to)
        : btManifoldResult(a, b), user(to) {
        m_closestPointDistanceThreshold = user.m_closestDistanceThreshold;
    }
    void addContactPoint(const btVector3& normalOnB, const btVector3& pointOnB,
                         btScalar depth) override {
        if (depth > m_closestPointDistanceThreshold) return;
        const bool swapped =
            m_manifoldPtr && m_manifoldPtr->getBody0() != m_body0Wrap->getCollisionObject();
        const btVector3 pointOnA = pointOnB + normalOnB * depth;
        btManifoldPoint point(btVector3(0, 0, 0), btVector3(0, 0, 0), normalOnB, depth);
        point.m_positionWorldOnA = pointOnA;
        point.m_positionWorldOnB = pointOnB;
        const btCollisionObjectWrapper* first = swapped ? m_body1Wrap : m_body0Wrap;
        const btCollisionObjectWrapper* second = swapped ? m_body0Wrap : m_body1Wrap;
        user.addSingleResult(point, first, first->m_partId, first->m_index, second,
                             second->m_partId, second->m_index);
    }
    btCollisionWorld::ContactResultCallback& user;
};

// A carrier's parts one by one, those whose boxes meet the query's box, each wrapped as
// Bullet's compound queries wrap a part (named by its index). A carrier keeps no tree of its
// parts, and Bullet's compound queries without one would test, or set up a test for, every
// part.
template <class F>
void forPartsMeeting(const RigidBody::Body& b, const btVector3& lo, const btVector3& hi, F&& f) {
    if (!b.partsBoxMeets(lo, hi)) return;
    const btTransform& placed = b.body->getWorldTransform();
    for (int i = 0; i < b.compound.getNumChildShapes(); ++i) {
        const btCollisionShape& shape = *b.compound.getChildShape(i);
        const btTransform at = placed * b.compound.getChildTransform(i);
        btVector3 partLo, partHi;
        shape.getAabb(at, partLo, partHi);
        if (!TestAabbAgainstAabb2(lo, hi, partLo, partHi)) continue;
        const btCollisionObjectWrapper part(nullptr, &shape, b.body.get(), at, -1, i);
        f(part);
    }
}

// A capsule's or a ball's query, which the exact tests take against boxes and balls (a figure's
// limbs and head); nullopt for any other shape.
std::optional<CapsuleProbe> probeOf(const btCollisionShape& shape, const btTransform& at) {
    switch (shape.getShapeType()) {
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            return CapsuleProbe{at.getOrigin(), at.getBasis().getColumn(capsule.getUpAxis()),
                                capsule.getHalfHeight(), capsule.getRadius()};
        }
        case SPHERE_SHAPE_PROXYTYPE:
            return CapsuleProbe{at.getOrigin(), btVector3(0, 1, 0), 0,
                                static_cast<const btSphereShape&>(shape).getRadius()};
        default:
            return std::nullopt;
    }
}

// The capsule in a part's own space.
CapsuleProbe inPartSpace(const CapsuleProbe& c, const btTransform& part) {
    return {part.invXform(c.centre), part.getBasis().transpose() * c.axis, c.halfSegment, c.radius};
}

// The exact gap between the probe and a box or ball part (in the world); nullopt for another
// shape.
std::optional<ProbeGap> exactGap(const CapsuleProbe& probe, const btCollisionObjectWrapper& part) {
    const btCollisionShape& shape = *part.getCollisionShape();
    const btTransform& at = part.getWorldTransform();
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE)
        return capsuleBallGap(probe, at.getOrigin(),
                              static_cast<const btSphereShape&>(shape).getRadius());
    if (shape.getShapeType() != BOX_SHAPE_PROXYTYPE) return std::nullopt;
    ProbeGap g = capsuleTurnedBoxGap(
        inPartSpace(probe, at), static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin());
    g.way = at.getBasis() * g.way;
    g.point = at * g.point;
    return g;
}

// The exact sweep of the probe along `delta` at a box or ball part, in the world; nullopt for
// another shape.
std::optional<bool> exactSweep(const CapsuleProbe& probe, const btVector3& delta,
                               const btCollisionObjectWrapper& part, ProbeHit& hit) {
    const btCollisionShape& shape = *part.getCollisionShape();
    const btTransform& at = part.getWorldTransform();
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE)
        return sweepCapsuleBall(probe, delta, at.getOrigin(),
                                static_cast<const btSphereShape&>(shape).getRadius(), hit);
    if (shape.getShapeType() != BOX_SHAPE_PROXYTYPE) return std::nullopt;
    const bool met = sweepCapsuleTurnedBox(
        inPartSpace(probe, at), at.getBasis().transpose() * delta,
        static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), hit);
    if (met) {
        hit.normal = at.getBasis() * hit.normal;
        hit.point = at * hit.point;
    }
    return met;
}

}  // namespace

CarrierIndex::Group& CarrierIndex::groupFor(LayerMask layers) {
    for (auto& g : groups)
        if (g->layers == layers) return *g;
    groups.push_back(std::make_unique<Group>());
    groups.back()->layers = layers;
    return *groups.back();
}

void PhysicsWorld::Impl::indexCarrier(RigidBody::Body& b) {
    btVector3 lo, hi;
    b.compound.getAabb(b.body->getWorldTransform(), lo, hi);
    // As Bullet grows every object's box: contacts begin a little before touching.
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    lo -= threshold;
    hi += threshold;
    btDbvtVolume bounds = btDbvtVolume::FromMM(lo, hi);
    if (b.group && b.group->layers != b.rayLayers) unindexCarrier(b);
    if (!b.group) {
        b.group = &carrierIndex.groupFor(b.rayLayers);
        b.leaf = b.group->tree.insert(bounds, &b);
    } else {
        b.group->tree.update(b.leaf, bounds);
    }
    if (moversNear(lo, hi)) {
        unpark(b);
    } else {
        park(b);
    }
}

void PhysicsWorld::Impl::unindexCarrier(RigidBody::Body& b) {
    if (!b.group) return;
    b.group->tree.remove(b.leaf);
    b.group = nullptr;
    b.leaf = nullptr;
}

void PhysicsWorld::Impl::park(RigidBody::Body& b) {
    if (b.parked || !b.registered) return;
    world.removeRigidBody(b.body.get());
    b.parked = true;
}

void PhysicsWorld::Impl::unpark(RigidBody::Body& b) {
    if (!b.leaf) return;
    settlePose(b);
    if (b.parked) {
        syncBodySettings(b);  // not read while it was parked
        b.parked = false;
        world.addRigidBody(b.body.get(), PairFilter::groupOf(true), btBroadphaseProxy::AllFilter);
        b.body->forceActivationState(ISLAND_SLEEPING);
    }
    btBroadphaseProxy* proxy = b.body->getBroadphaseHandle();
    const btVector3 lo = b.leaf->volume.Mins(), hi = b.leaf->volume.Maxs();
    if (proxy->m_aabbMin != lo || proxy->m_aabbMax != hi)
        broadphase.setAabb(proxy, lo, hi, &dispatcher);
}

bool PhysicsWorld::Impl::moversNear(const btVector3& lo, const btVector3& hi) {
    // A level has few of them: their boxes are looked at one by one, not through the trees.
    if (dynamics.size() + triggers.size() <= kFewMovers) {
        auto near = [&](const btCollisionObject* o) {
            const btBroadphaseProxy* p = o ? o->getBroadphaseHandle() : nullptr;
            return p && TestAabbAgainstAabb2(lo, hi, p->m_aabbMin, p->m_aabbMax);
        };
        for (const RigidBody::Body* b : dynamics)
            if (near(b->body.get())) return true;
        for (const Collider::Body* t : triggers)
            if (near(t->alone.get())) return true;
        return false;
    }
    struct Movers final : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            const WorldEntry* e = entryOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
            found = found || (e && (e->dynamic || e->trigger));
            return !found;
        }
        bool found = false;
    } movers;
    broadphase.aabbTest(lo, hi, movers);
    return movers.found;
}

void PhysicsWorld::Impl::unparkForStep() {
    const btScalar dt = engine.clock().fixedDeltaTime;
    auto unparkAbout = [&](const btBroadphaseProxy& proxy, btScalar speed) {
        const btScalar reach = kMoverReach + speed * dt * kMoverSteps;
        const btVector3 grow(reach, reach, reach);
        forCarriersMeeting(kAllLayers, proxy.m_aabbMin - grow, proxy.m_aabbMax + grow,
                           [&](RigidBody::Body& carrier) { unpark(carrier); });
    };
    for (RigidBody::Body* b : dynamics) {
        const btBroadphaseProxy* proxy = b->body->getBroadphaseHandle();
        if (proxy && b->body->isActive())
            unparkAbout(*proxy, b->body->getLinearVelocity().length());
    }
    for (Collider::Body* t : triggers) {
        if (t->movedAt < step || !t->alone) continue;
        if (const btBroadphaseProxy* proxy = t->alone->getBroadphaseHandle())
            unparkAbout(*proxy, 0);
    }
}

void PhysicsWorld::Impl::sweepCarriers(const btConvexShape& shape, const btTransform& from,
                                       const btTransform& to,
                                       btCollisionWorld::ConvexResultCallback& result,
                                       const QueryFilter& filter) {
    btVector3 lo, hi, loTo, hiTo;
    shape.getAabb(from, lo, hi);
    shape.getAabb(to, loTo, hiTo);
    lo.setMin(loTo);
    hi.setMax(hiTo);
    const btScalar allowed = world.getDispatchInfo().m_allowedCcdPenetration;
    const btScalar reach = reachOf(shape);
    // A capsule or ball that moves without turning (every capsule move, every sphere cast).
    const std::optional<CapsuleProbe> probe =
        from.getBasis() == to.getBasis() ? probeOf(shape, from) : std::nullopt;
    const btVector3 delta = to.getOrigin() - from.getOrigin();
    forCarriersMeeting(filter.mask, lo, hi, [&](RigidBody::Body& b) {
        if (result.m_closestHitFraction == btScalar(0)) return;
        settlePose(b);
        if (!b.compound.segmentMeets(b.body->getWorldTransform(), from.getOrigin(), to.getOrigin(),
                                     reach) ||
            !filter.admitsCarrier(b))
            return;
        forPartsMeeting(b, lo, hi, [&](const btCollisionObjectWrapper& part) {
            if (result.m_closestHitFraction == btScalar(0)) return;
            PartHits hits(result, part.m_index);
            ProbeHit hit;
            const std::optional<bool> met =
                probe ? exactSweep(*probe, delta, part, hit) : std::nullopt;
            if (!met) {
                btCollisionWorld::objectQuerySingleInternal(&shape, from, to, &part, hits, allowed);
            } else if (*met && hit.fraction < hits.m_closestHitFraction) {
                btCollisionWorld::LocalConvexResult found(b.body.get(), nullptr, hit.normal,
                                                          hit.point, hit.fraction);
                hits.addSingleResult(found, true);
            }
        });
    });
}

void PhysicsWorld::Impl::contactCarriers(btCollisionObject& probe,
                                         btCollisionWorld::ContactResultCallback& result,
                                         const QueryFilter& filter) {
    btVector3 lo, hi;
    probe.getCollisionShape()->getAabb(probe.getWorldTransform(), lo, hi);
    const btVector3& at = probe.getWorldTransform().getOrigin();
    const btScalar reach = reachOf(*probe.getCollisionShape());
    const btCollisionObjectWrapper probed(nullptr, probe.getCollisionShape(), &probe,
                                          probe.getWorldTransform(), -1, -1);
    const std::optional<CapsuleProbe> exact =
        probeOf(*probe.getCollisionShape(), probe.getWorldTransform());
    forCarriersMeeting(filter.mask, lo, hi, [&](RigidBody::Body& b) {
        settlePose(b);
        if (!b.compound.segmentMeets(b.body->getWorldTransform(), at, at, reach) ||
            !filter.admitsCarrier(b))
            return;
        forPartsMeeting(b, lo, hi, [&](const btCollisionObjectWrapper& part) {
            if (const std::optional<ProbeGap> g = exact ? exactGap(*exact, part) : std::nullopt) {
                // Handed on as Bullet's contact test hands on its points: the normal on the
                // part, pointing at the probe.
                if (g->gap > result.m_closestDistanceThreshold) return;
                btManifoldPoint point(btVector3(0, 0, 0), btVector3(0, 0, 0), g->way, g->gap);
                point.m_positionWorldOnB = g->point;
                point.m_positionWorldOnA = g->point + g->way * g->gap;
                result.addSingleResult(point, &probed, probed.m_partId, probed.m_index, &part,
                                       part.m_partId, part.m_index);
                return;
            }
            btCollisionAlgorithm* algorithm =
                dispatcher.findAlgorithm(&probed, &part, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
            if (!algorithm) return;
            PartContacts contacts(&probed, &part, result);
            algorithm->processCollision(&probed, &part, world.getDispatchInfo(), &contacts);
            algorithm->~btCollisionAlgorithm();
            dispatcher.freeCollisionAlgorithm(algorithm);
        });
    });
}

}  // namespace sl
