#include "platform/physics/ray_tests.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace sl {

bool rayBox(const btVector3& from, const btVector3& delta, const btVector3& halfExtents,
            btScalar& fraction, btVector3& normal) {
    btScalar enter = -BT_LARGE_FLOAT;
    btScalar leave = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        const btScalar h = halfExtents[i];
        if (std::abs(delta[i]) < btScalar(1e-12)) {
            if (std::abs(from[i]) > h) return false;  // parallel to the slab and outside it
            continue;
        }
        const btScalar inverse = btScalar(1) / delta[i];
        btScalar into = (-h - from[i]) * inverse;
        btScalar outOf = (h - from[i]) * inverse;
        if (into > outOf) std::swap(into, outOf);
        if (into > enter) {
            enter = into;
            axis = i;
        }
        leave = std::min(leave, outOf);
        if (enter > leave) return false;
    }
    if (axis < 0 || enter < 0 || enter > 1) return false;
    fraction = enter;
    normal.setZero();
    normal[axis] = delta[axis] > 0 ? btScalar(-1) : btScalar(1);
    return true;
}

bool raySphere(const btVector3& from, const btVector3& delta, btScalar radius, btScalar& fraction,
               btVector3& normal) {
    const btScalar a = delta.length2();
    const btScalar b = from.dot(delta);
    const btScalar c = from.length2() - radius * radius;
    if (c < 0 || a <= 0) return false;
    const btScalar discriminant = b * b - a * c;
    if (discriminant < 0) return false;
    const btScalar t = (-b - std::sqrt(discriminant)) / a;
    if (t < 0 || t > 1) return false;
    fraction = t;
    normal = (from + delta * t) / radius;
    return true;
}

bool rayCapsule(const btVector3& from, const btVector3& delta, btScalar radius, btScalar halfHeight,
                btScalar& fraction, btVector3& normal) {
    // Inside: closer to the segment than the radius.
    const btScalar along = std::clamp(from.y(), -halfHeight, halfHeight);
    if ((from - btVector3(0, along, 0)).length2() < radius * radius) return false;

    // The first entry into a union of convex pieces is the earliest entry into any of them.
    bool hit = false;
    btScalar best = 2;
    const btScalar a = delta.x() * delta.x() + delta.z() * delta.z();
    if (a > btScalar(1e-12)) {
        const btScalar b = from.x() * delta.x() + from.z() * delta.z();
        const btScalar c = from.x() * from.x() + from.z() * from.z() - radius * radius;
        const btScalar discriminant = b * b - a * c;
        if (discriminant >= 0) {
            const btScalar t = (-b - std::sqrt(discriminant)) / a;
            const btScalar y = from.y() + delta.y() * t;
            if (t >= 0 && t <= 1 && std::abs(y) <= halfHeight) {
                hit = true;
                best = t;
                const btVector3 p = from + delta * t;
                normal = btVector3(p.x(), 0, p.z()) / radius;
            }
        }
    }
    for (btScalar end : {halfHeight, -halfHeight}) {
        btScalar t;
        btVector3 n;
        if (raySphere(from - btVector3(0, end, 0), delta, radius, t, n) && t < best) {
            hit = true;
            best = t;
            normal = n;
        }
    }
    if (hit) fraction = best;
    return hit;
}

namespace {

// The exact test for one shape placed in the world. False also for shapes it does not know.
bool rayShape(const btCollisionShape& shape, const btTransform& placed, const btVector3& from,
              const btVector3& to, btScalar& fraction, btVector3& normal) {
    const btVector3 localFrom = placed.invXform(from);
    const btVector3 delta = placed.getBasis().transpose() * (to - from);
    bool hit = false;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            hit = rayBox(localFrom, delta,
                         static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), fraction,
                         normal);
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            hit = raySphere(localFrom, delta, static_cast<const btSphereShape&>(shape).getRadius(),
                            fraction, normal);
            break;
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            hit = rayCapsule(localFrom, delta, capsule.getRadius(), capsule.getHalfHeight(),
                             fraction, normal);
            break;
        }
        default:
            return false;
    }
    if (hit) normal = placed.getBasis() * normal;
    return hit;
}

// Where along a ray (0 at its start, 1 at its end) it enters boxes, or a number above 1 when
// it misses: the slab test with the inverse of the ray worked out once.
class RaySlabs {
public:
    RaySlabs(const btVector3& from, const btVector3& delta) : from_(from) {
        for (int i = 0; i < 3; ++i) {
            // Along an axis the ray does not move on: an answer only the start decides.
            inverse_[i] = std::abs(delta[i]) < btScalar(1e-12) ? (delta[i] < 0 ? -kFlat : kFlat)
                                                               : btScalar(1) / delta[i];
        }
    }
    btScalar entry(const btVector3& lo, const btVector3& hi) const {
        btScalar enter = 0;
        btScalar leave = 1;
        for (int i = 0; i < 3; ++i) {
            const btScalar a = (lo[i] - from_[i]) * inverse_[i];
            const btScalar b = (hi[i] - from_[i]) * inverse_[i];
            enter = std::max(enter, std::min(a, b));
            leave = std::min(leave, std::max(a, b));
        }
        return enter <= leave ? enter : btScalar(2);
    }

private:
    static constexpr btScalar kFlat = btScalar(1e30);
    btVector3 from_;
    btVector3 inverse_;
};

class ExactRayWalk final : public btBroadphaseRayCallback {
public:
    ExactRayWalk(btCollisionWorld& world, const QueryFilter& filter, const btVector3& from,
                 const btVector3& to, btCollisionWorld::RayResultCallback& result)
        : world_(world), filter_(filter), result_(result), from_(from), to_(to) {
        aimRay(*this, from, to);
    }

    bool process(const btBroadphaseProxy* proxy) override {
        if (result_.m_closestHitFraction == btScalar(0)) return false;
        return visit(proxy);
    }

    // The broadphase's trees opened nearest box first, for the nearest hit only: the walk
    // stops at the first box that begins past the nearest hit so far, so a ray into a crowd
    // neither walks nor places what stands behind the first one it meets.
    void walkNearestFirst(const btDbvtBroadphase& broadphase, const CarrierIndex& carriers) {
        struct Open {
            btScalar entry;
            const btDbvtNode* node;
            bool carrier;  // in the carrier index, else in the broadphase
            bool operator>(const Open& o) const { return entry > o.entry; }
        };
        // Kept from ray to ray: a ray costs no allocation.
        static thread_local std::vector<Open> open;
        open.clear();
        const RaySlabs slabs(from_, to_ - from_);
        auto push = [&](const btDbvtNode* node, bool carrier) {
            if (!node) return;
            const btScalar entry = slabs.entry(node->volume.Mins(), node->volume.Maxs());
            if (entry > 1 || entry >= result_.m_closestHitFraction) return;
            open.push_back({entry, node, carrier});
            std::push_heap(open.begin(), open.end(), std::greater<>());
        };
        push(broadphase.m_sets[0].m_root, false);
        push(broadphase.m_sets[1].m_root, false);
        carriers.forGroups(filter_.mask,
                           [&](const CarrierIndex::Group& g) { push(g.tree.m_root, true); });
        while (!open.empty()) {
            std::pop_heap(open.begin(), open.end(), std::greater<>());
            const Open next = open.back();
            open.pop_back();
            if (next.entry >= result_.m_closestHitFraction) break;
            if (next.node->isinternal()) {
                push(next.node->childs[0], next.carrier);
                push(next.node->childs[1], next.carrier);
                continue;
            }
            if (next.carrier) {
                visitCarrier(*static_cast<RigidBody::Body*>(next.node->data));
                continue;
            }
            // A leaf's box is grown for moves to come: the object's own bounds decide.
            const auto* proxy = static_cast<const btBroadphaseProxy*>(next.node->data);
            if (slabs.entry(proxy->m_aabbMin, proxy->m_aabbMax) < result_.m_closestHitFraction)
                visit(proxy);
        }
    }

    // Every carrier on the ray, the way Bullet's broadphase walks its own trees.
    void walkCarriers(const CarrierIndex& carriers) {
        struct Leaves final : btDbvt::ICollide {
            explicit Leaves(ExactRayWalk& w) : walk(w) {}
            void Process(const btDbvtNode* leaf) override {
                if (walk.result_.m_closestHitFraction > btScalar(0))
                    walk.visitCarrier(*static_cast<RigidBody::Body*>(leaf->data));
            }
            ExactRayWalk& walk;
        } leaves(*this);
        carriers.forGroups(filter_.mask, [&](const CarrierIndex::Group& g) {
            btDbvt::rayTest(g.tree.m_root, from_, to_, leaves);
        });
    }

private:
    // A carrier's parts are placed only when the ray comes within the spheres its bounds are
    // made of: the box round them holds much air.
    void visitCarrier(RigidBody::Body& b) {
        PhysicsWorld::Impl::settlePose(b);
        const btCollisionObject& object = *b.body;
        if (!b.compound.segmentMeets(object.getWorldTransform(), from_, to_)) return;
        if (!filter_.looksAtCarrier(b)) return;
        // Most bodies the ray passes through the bounds of it meets nowhere near a part.
        if (!b.world.partsMayMeet(b, from_, to_)) return;
        b.world.placeCarried(b);
        walkCompound(object, b.compound);
    }

    bool visit(const btBroadphaseProxy* proxy) {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!result_.needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionShape& shape = *object->getCollisionShape();
        if (shape.getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
            walkCompound(*object, static_cast<const btCompoundShape&>(shape));
        } else if (isExact(shape)) {
            report(*object, shape, object->getWorldTransform(), nullptr);
        } else {
            btTransform from = btTransform::getIdentity(), to = btTransform::getIdentity();
            from.setOrigin(from_);
            to.setOrigin(to_);
            world_.rayTestSingle(from, to, object, &shape, object->getWorldTransform(), result_);
        }
        return true;
    }

    static bool isExact(const btCollisionShape& shape) {
        int type = shape.getShapeType();
        return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE ||
               type == CAPSULE_SHAPE_PROXYTYPE;
    }

    void report(const btCollisionObject& object, const btCollisionShape& shape,
                const btTransform& placed, btCollisionWorld::LocalShapeInfo* part) {
        btScalar fraction = 0;
        btVector3 normal;
        if (!rayShape(shape, placed, from_, to_, fraction, normal)) return;
        if (fraction >= result_.m_closestHitFraction) return;
        btCollisionWorld::LocalRayResult local(&object, part, normal, fraction);
        result_.addSingleResult(local, true);
    }

    // A body's parts, visited through the compound's own tree as Bullet visits them, so
    // that every hit comes in Bullet's order. The hit names its part (the child index).
    void walkCompound(const btCollisionObject& object, const btCompoundShape& compound) {
        struct Parts final : btDbvt::ICollide {
            Parts(ExactRayWalk& w, const btCollisionObject& o, const btCompoundShape& c)
                : walk(w), object(o), compound(c) {}
            void Process(const btDbvtNode* leaf) override { part(leaf->dataAsInt); }
            void part(int index) {
                btCollisionWorld::LocalShapeInfo info;
                info.m_shapePart = -1;
                info.m_triangleIndex = index;
                const btCollisionShape& child = *compound.getChildShape(index);
                if (!isExact(child)) return;
                const btTransform& body = object.getWorldTransform();
                const btTransform& local = compound.getChildTransform(index);
                // A ray through a crowd passes most limbs by: the ball round one says so first,
                // before the limb's turn is worked out.
                if (!segmentWithin(walk.from_, walk.to_, body * local.getOrigin(),
                                   exactReach(child)))
                    return;
                walk.report(object, child, body * local, &info);
            }
            ExactRayWalk& walk;
            const btCollisionObject& object;
            const btCompoundShape& compound;
        } parts(*this, object, compound);
        if (const btDbvt* tree = compound.getDynamicAabbTree(); tree && tree->m_root) {
            const btTransform& placed = object.getWorldTransform();
            btDbvt::rayTest(tree->m_root, placed.invXform(from_), placed.invXform(to_), parts);
        } else {
            for (int i = 0; i < compound.getNumChildShapes(); ++i)
                parts.part(i);
        }
    }

    btCollisionWorld& world_;
    const QueryFilter& filter_;
    btCollisionWorld::RayResultCallback& result_;
    btVector3 from_, to_;
};

}  // namespace

void rayTestExact(PhysicsWorld::Impl& impl, const QueryFilter& filter, const btVector3& from,
                  const btVector3& to, btCollisionWorld::RayResultCallback& result,
                  bool nearestOnly) {
    ExactRayWalk walk(impl.world, filter, from, to, result);
    if (nearestOnly) {
        walk.walkNearestFirst(impl.broadphase, impl.carrierIndex);
        return;
    }
    impl.broadphase.rayTest(from, to, walk);
    walk.walkCarriers(impl.carrierIndex);
}

}  // namespace sl
