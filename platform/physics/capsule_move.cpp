// The kinematic capsule move of the player and the enemies: sweep, slide along what it meets,
// step onto low ledges, settle on the ground.
//
// The capsule keeps a small skin of air between itself and everything it touches, so that the
// next sweep starts clear and a move along a wall is not taken for a move into it. Every move
// is a sweep, so nothing is passed through, however far the capsule goes in one call.

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/core/log.h"
#include "platform/physics/capsule_tests.h"
#include "platform/physics/query_filter.h"

namespace sl {
namespace {

constexpr float kSkin = 0.01f;                // air kept between the capsule and what it touches
constexpr float kStepOffset = 0.35f;          // ledges up to this high are stepped onto
constexpr float kGroundSnap = 0.02f;          // ground this close below holds the capsule
constexpr float kMinGroundNormalY = 0.7071f;  // ground is at most 45 degrees steep
constexpr int kSlideIterations = 4;
constexpr int kDepenetrationIterations = 4;

bool isGround(Vec3 normal) {
    return normal.y >= kMinGroundNormalY;
}

bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

struct SweepHit {
    bool hit = false;
    float distance = 0;
    Vec3 normal;
    Vec3 point;
};

// The deepest overlap of the capsule with something it may not be inside.
struct DeepestContact final : btCollisionWorld::ContactResultCallback {
    DeepestContact(const btCollisionObject& p, const QueryFilter& f) : probe(p), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.admits(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0,
                             int /*partId0*/, int index0, const btCollisionObjectWrapper* w1,
                             int /*partId1*/, int index1) override {
        const bool probeFirst = w0->getCollisionObject() == &probe;
        const btCollisionObject* other =
            probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        // The normal points from the second object to the first.
        const Vec3 n = fromBt(cp.m_normalWorldOnB);
        offer(other, probeFirst ? index1 : index0, -cp.getDistance(), probeFirst ? n : -n);
        return 0;
    }
    void offer(const btCollisionObject* other, int index, float depth, Vec3 way) {
        if (depth <= depthFound || !filter.resolve(other, index)) return;
        depthFound = depth;
        push = way;
    }
    const btCollisionObject& probe;
    const QueryFilter& filter;
    float depthFound = 1e-4f;  // shallower than this is touching, not inside
    Vec3 push;
};

// The broadphase's leaves about one capsule move, gathered once for all its overlap tests and
// sweeps (a move makes two to five, in a few centimetres of the world). A test within the box
// they were gathered for tests them as the broadphase's own walk tests its leaves, in the
// order that walk meets them, so it meets the same objects in the same order.
class NearLeaves {
public:
    explicit NearLeaves(btDbvtBroadphase& broadphase) : broadphase_(broadphase) {}
    // How far the gathered box reaches past the first test's.
    void setRoom(btScalar room) { room_ = room; }
    // The leaves gathered about a test whose box is lo..hi: gathered again about it, with the
    // room, when the box gathered for does not hold it.
    const std::vector<const btDbvtNode*>& about(const btVector3& lo, const btVector3& hi) {
        if (!covers(lo, hi)) {
            const btVector3 grow(room_, room_, room_);
            gather(lo - grow, hi + grow);
        }
        return leaves_;
    }

private:
    bool covers(const btVector3& lo, const btVector3& hi) const {
        return known_ && lo_.x() <= lo.x() && lo_.y() <= lo.y() && lo_.z() <= lo.z() &&
               hi.x() <= hi_.x() && hi.y() <= hi_.y() && hi.z() <= hi_.z();
    }
    void gather(const btVector3& lo, const btVector3& hi) {
        struct Collect final : btDbvt::ICollide {
            explicit Collect(std::vector<const btDbvtNode*>& l) : leaves(l) {}
            void Process(const btDbvtNode* leaf) override { leaves.push_back(leaf); }
            std::vector<const btDbvtNode*>& leaves;
        } collect(leaves_);
        leaves_.clear();
        const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
        // The ray walk's order: the moving set, then the fixed one, each depth first with the
        // second child first; collideTV walks the same way.
        for (btDbvt& set : broadphase_.m_sets)
            set.collideTV(set.m_root, box, collect);
        lo_ = lo;
        hi_ = hi;
        known_ = true;
    }
    btDbvtBroadphase& broadphase_;
    btScalar room_ = 0;
    // Kept from move to move: a move costs no allocation. No move starts inside another.
    static inline thread_local std::vector<const btDbvtNode*> leaves_;
    btVector3 lo_, hi_;
    bool known_ = false;
};

// The static world a capsule's sweep or overlap meets, walked like Bullet's own queries walk
// it: upright boxes are tested exactly, any other shape by Bullet.
class LevelQueries {
public:
    LevelQueries(PhysicsWorld::Impl& world, const btCapsuleShape& shape)
        : world_(world), shape_(shape) {}

    // `near`: the leaves about the move the sweep is part of.
    void sweep(const btTransform& from, const btTransform& to, NearestSweep& found,
               NearLeaves& near) const {
        struct Walk final : btBroadphaseRayCallback {
            Walk(const LevelQueries& q, const btTransform& a, const btTransform& b, NearestSweep& f)
                : queries(q), from(a), to(b), found(f) {
                aimRay(*this, a.getOrigin(), b.getOrigin());
            }
            bool process(const btBroadphaseProxy* proxy) override {
                if (found.m_closestHitFraction == btScalar(0)) return false;
                if (!found.needsCollision(const_cast<btBroadphaseProxy*>(proxy))) return true;
                queries.sweepOne(*static_cast<btCollisionObject*>(proxy->m_clientObject), from, to,
                                 found);
                return true;
            }
            const LevelQueries& queries;
            const btTransform &from, &to;
            NearestSweep& found;
        } walk(*this, from, to, found);
        btVector3 lo, hi;
        shape_.getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3& a = from.getOrigin();
        const btVector3& b = to.getOrigin();
        btVector3 sweptLo = a, sweptHi = a;
        sweptLo.setMin(b);
        sweptHi.setMax(b);
        sweptLo += lo;
        sweptHi += hi;
        // The test the broadphase's ray walk makes of each box, the shape's bounds added.
        for (const btDbvtNode* leaf : near.about(sweptLo, sweptHi)) {
            const btVector3 bounds[2] = {leaf->volume.Mins() - hi, leaf->volume.Maxs() - lo};
            btScalar tmin = 1, lambdaMin = 0;
            if (btRayAabb2(a, walk.m_rayDirectionInverse, walk.m_signs, bounds, tmin, lambdaMin,
                           walk.m_lambda_max))
                walk.process(static_cast<const btBroadphaseProxy*>(leaf->data));
        }
    }

    // `near` as for a sweep. The leaves whose boxes meet the capsule's, in the broadphase's
    // own order.
    void touch(btCollisionObject& probe, DeepestContact& deepest, NearLeaves& near) const {
        btVector3 lo, hi;
        shape_.getAabb(probe.getWorldTransform(), lo, hi);
        const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
        for (const btDbvtNode* leaf : near.about(lo, hi)) {
            if (!Intersect(leaf->volume, box)) continue;
            auto* proxy = static_cast<btBroadphaseProxy*>(leaf->data);
            if (deepest.needsCollision(proxy))
                touchOne(*static_cast<btCollisionObject*>(proxy->m_clientObject), probe, deepest);
        }
    }

private:
    // An upright box the exact test takes; nullptr for any other shape.
    static const btBoxShape* uprightBoxOf(const btCollisionObject& object) {
        const btCollisionShape* shape = object.getCollisionShape();
        if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE) return nullptr;
        return uprightBox(object.getWorldTransform()) ? static_cast<const btBoxShape*>(shape)
                                                      : nullptr;
    }

    void sweepOne(btCollisionObject& object, const btTransform& from, const btTransform& to,
                  NearestSweep& found) const {
        const btBoxShape* box = uprightBoxOf(object);
        if (!box) {
            btCollisionWorld::objectQuerySingle(
                &shape_, from, to, &object, object.getCollisionShape(), object.getWorldTransform(),
                found, world_.world.getDispatchInfo().m_allowedCcdPenetration);
            return;
        }
        const btTransform& placed = object.getWorldTransform();
        const btMatrix3x3 back = placed.getBasis().transpose();
        btScalar fraction;
        btVector3 normal, point;
        if (!sweepCapsuleBox(placed.invXform(from.getOrigin()),
                             back * (to.getOrigin() - from.getOrigin()), shape_.getRadius(),
                             shape_.getHalfHeight(), box->getHalfExtentsWithMargin(), fraction,
                             normal, point) ||
            fraction >= found.m_closestHitFraction)
            return;
        btCollisionWorld::LocalConvexResult hit(&object, nullptr, placed.getBasis() * normal,
                                                placed * point, fraction);
        found.addSingleResult(hit, true);
    }

    void touchOne(btCollisionObject& object, btCollisionObject& probe,
                  DeepestContact& deepest) const {
        const btBoxShape* box = uprightBoxOf(object);
        if (!box) {
            world_.world.contactPairTest(&probe, &object, deepest);
            return;
        }
        const btTransform& placed = object.getWorldTransform();
        btScalar depth;
        btVector3 push;
        if (capsuleBoxDepth(placed.invXform(probe.getWorldTransform().getOrigin()),
                            shape_.getRadius(), shape_.getHalfHeight(),
                            box->getHalfExtentsWithMargin(), depth, push))
            deepest.offer(&object, -1, depth, fromBt(placed.getBasis() * push));
    }

    PhysicsWorld::Impl& world_;
    const btCapsuleShape& shape_;
};

class CapsuleMover {
public:
    CapsuleMover(PhysicsWorld::Impl& world, float radius, float height, LayerMask mask,
                 const Collider* ignore)
        : world_(world),
          shape_(radius, std::max(height - 2 * radius, 0.0f)),
          filter_{mask, ignore},
          halfHeight_(std::max(height * 0.5f, radius)),
          near_(world.broadphase) {}

    struct Outcome {
        Vec3 position;
        bool grounded = false;
        float supportY = 0;  // grounded: the height of what holds it
    };

    Outcome move(Vec3 start, Vec3 motion) {
        // As far as the move's tests go from its first: the walk, a step up and the fall.
        near_.setRoom(motion.length() + kStepOffset + kGroundSnap + 4 * kSkin + 0.05f);
        const Vec3 pos = depenetrate(start);
        const Vec3 level{motion.x, 0, motion.z};
        bool wall = false;
        const Vec3 walked = slide(pos, level, true, &wall, nullptr);
        Outcome result = settle(walked, motion.y, 0);
        if (wall && motion.y <= 0) {
            if (auto stepped = stepUp(pos, level, walked, motion.y)) result = *stepped;
        }
        return result;
    }

private:
    SweepHit sweep(Vec3 from, Vec3 motion) const {
        const float length = motion.length();
        if (length < 1e-6f) return {};
        const btVector3 a = toBt(from);
        const btVector3 b = toBt(from + motion);
        NearestSweep found(a, b, filter_, true);
        const btTransform start(btQuaternion::getIdentity(), a),
            end(btQuaternion::getIdentity(), b);
        LevelQueries(world_, shape_).sweep(start, end, found, near_);
        world_.sweepCarriers(shape_, start, end, found, filter_);
        if (!found.hasHit()) return {};
        return {true, found.m_closestHitFraction * length,
                fromBt(found.m_hitNormalWorld).normalized(), fromBt(found.m_hitPointWorld)};
    }

    // Moves along `motion`, sliding along what it meets. On a level walk a steep face pushes
    // back horizontally only, so that walls are never climbed.
    Vec3 slide(Vec3 from, Vec3 motion, bool level, bool* hitWall, bool* hitGround) const {
        Vec3 pos = from;
        Vec3 remaining = motion;
        Vec3 planes[2];
        int planeCount = 0;
        for (int i = 0; i < kSlideIterations && remaining.sqrLength() > 1e-10f; ++i) {
            const SweepHit hit = sweep(pos, remaining);
            if (!hit.hit) {
                pos += remaining;
                break;
            }
            const float length = remaining.length();
            const Vec3 dir = remaining / length;
            // Stop a skin short of the surface, measured along its normal.
            const float approach = -dot(dir, hit.normal);
            const float backOff = approach > 1e-3f ? kSkin / approach : length;
            const float advance = std::clamp(hit.distance - backOff, 0.0f, length);
            pos += dir * advance;
            remaining = dir * (length - advance);

            const bool ground = isGround(hit.normal);
            if (ground && hitGround) *hitGround = true;
            if (!ground && hitWall) *hitWall = true;
            Vec3 n = hit.normal;
            if (level && !ground) n = Vec3{n.x, 0, n.z}.normalized();
            if (n == Vec3::zero()) break;
            remaining -= n * dot(remaining, n);
            // Into an earlier surface again: a corner. Follow the crease, or stop in a pocket.
            for (int p = 0; p < planeCount; ++p) {
                if (dot(remaining, planes[p]) >= -1e-6f) continue;
                if (planeCount == 2) {
                    remaining = Vec3::zero();
                } else {
                    Vec3 crease = cross(planes[p], n).normalized();
                    remaining = crease * dot(remaining, crease);
                }
                break;
            }
            if (dot(remaining, motion) <= 0) break;  // never back against the wish
            planes[planeCount < 2 ? planeCount++ : 1] = n;
        }
        return pos;
    }

    // Rises or falls by `vertical` (plus `raised`, the height of a step taken), then sits on
    // the ground when it is within a snap below.
    Outcome settle(Vec3 pos, float vertical, float raised) const {
        if (vertical > 0) return {slide(pos, {0, vertical, 0}, false, nullptr, nullptr), false};
        const float want = raised - vertical;
        const float reach = want + kGroundSnap;
        const SweepHit hit = sweep(pos, {0, -reach, 0});
        if (!hit.hit) return {pos - Vec3::up() * want, false};
        const float backOff = hit.normal.y > 1e-3f ? kSkin / hit.normal.y : reach;
        float drop = std::clamp(hit.distance - backOff, 0.0f, reach);
        if (isGround(hit.normal)) return {pos - Vec3::up() * drop, true, hit.point.y};
        // After a step up, the edge of the ledge under the capsule holds it; the next moves
        // carry it over.
        if (raised > 0 && hit.normal.y > 0) return {pos - Vec3::up() * drop, true, hit.point.y};
        // Too steep to stand on: slide down it with what is left of the fall.
        drop = std::min(drop, want);
        Vec3 p = pos - Vec3::up() * drop;
        bool ground = false;
        if (want - drop > 1e-5f) p = slide(p, {0, -(want - drop), 0}, false, nullptr, &ground);
        return {p, ground, p.y - halfHeight_};
    }

    // Blocked by a wall: the same walk a step higher, kept when it gets further and lands on
    // ground (a ledge up to kStepOffset).
    std::optional<Outcome> stepUp(Vec3 pos, Vec3 level, Vec3 walked, float vertical) const {
        if (level.sqrLength() < 1e-10f) return std::nullopt;
        const SweepHit above = sweep(pos, {0, kStepOffset + kSkin, 0});
        const float raise =
            above.hit ? std::max(above.distance - kSkin, 0.0f) : kStepOffset + kSkin;
        if (raise <= kSkin) return std::nullopt;
        const Vec3 lifted = pos + Vec3::up() * raise;
        const Vec3 stepped = slide(lifted, level, true, nullptr, nullptr);
        const Vec3 dir = level.normalized();
        if (dot(stepped - lifted, dir) <= dot(walked - pos, dir) + 1e-3f) return std::nullopt;
        Outcome landed = settle(stepped, vertical, raise);
        const float bottom = pos.y - halfHeight_;
        if (!landed.grounded || landed.position.y <= pos.y + 1e-3f ||
            landed.supportY > bottom + kStepOffset)
            return std::nullopt;
        return landed;
    }

    // A capsule that starts inside something (pushed by a door, spawned in a crate) is moved
    // out first, along the shortest way.
    Vec3 depenetrate(Vec3 pos) const {
        btCollisionObject probe;
        probe.setCollisionShape(const_cast<btCapsuleShape*>(&shape_));
        for (int i = 0; i < kDepenetrationIterations; ++i) {
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(pos)));
            DeepestContact deepest(probe, filter_);
            LevelQueries(world_, shape_).touch(probe, deepest, near_);
            world_.contactCarriers(probe, deepest, filter_);
            if (deepest.push == Vec3::zero()) break;
            pos += deepest.push * (deepest.depthFound + kSkin);
        }
        return pos;
    }

    PhysicsWorld::Impl& world_;
    btCapsuleShape shape_;
    QueryFilter filter_;
    float halfHeight_;
    // The static world's leaves about the move, for its sweeps.
    mutable NearLeaves near_;
};

}  // namespace

Vec3 PhysicsWorld::moveCapsule(Vec3 position, float radius, float height, Vec3 motion,
                               LayerMask mask, const Collider* ignore, bool* grounded) const {
    if (grounded) *grounded = false;
    if (!(radius > 0) || !std::isfinite(radius) || !std::isfinite(height) || !finite(position) ||
        !finite(motion)) {
        impl_->logOnce(impl_->reportedBadMove,
                       "physics: moveCapsule needs a positive radius and finite numbers; the "
                       "capsule stays where it is");
        return position;
    }
    impl_->syncForQuery(mask);
    CapsuleMover mover(*impl_, radius, height, mask, ignore);
    const CapsuleMover::Outcome outcome = mover.move(position, motion);
    if (grounded) *grounded = outcome.grounded;
    return outcome.position;
}

}  // namespace sl
