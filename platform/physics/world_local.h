#pragma once

// Inside the physics module only: the Bullet side of colliders, rigid bodies and the world.
// Nothing outside platform/physics includes this (tests and benchmarks of the module may).

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"

namespace sl {

inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 fromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat fromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// Position, rotation and scale as the transforms give them; what a sync compares with.
struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
    bool operator==(const Pose&) const = default;
    bool finite() const;
};
// The world pose from the root down in one pass: the numbers Transform's position(),
// rotation() and lossyScale() give, each of which walks the chain again.
Pose worldPose(const Transform& t);
// Whether t or an ancestor below `stop` changed after the pose epoch `seen`: what a pose read
// then is made of. Cheaper than reading the pose again, so a sync asks this first.
inline bool changedSince(const Transform& t, std::uint64_t seen, const Transform* stop = nullptr) {
    for (const Transform* at = &t; at && at != stop; at = at->parent()) {
        if (at->version() > seen) return true;
    }
    return false;
}
// The pose of a collider's object relative to the body's object (see world_registry.cpp).
// With `reach`, also how far from the body's origin a point `extent` from the collider's
// origin can be, whatever the transforms in between turn to (see CarrierShape).
Pose relativePose(const Transform& collider, const Transform& bodyObject, float extent = 0,
                  float* reach = nullptr);
// How far from its own origin, in its object's unscaled space, the collider's shape reaches.
float shapeExtent(const ColliderShape& s, Vec3 center);
// Where a collider's shape sits, from its pose and its centre offset; and that place's origin
// alone, as the whole works it out.
inline Vec3 placedOrigin(const Pose& pose, Vec3 center) {
    return pose.position + pose.rotation * scale(pose.scale, center);
}
btTransform placement(const Pose& pose, Vec3 center);
// How far an exact shape (box, sphere, capsule) reaches from its centre; -1 for the others,
// which the exact ray tests leave to Bullet.
btScalar exactReach(const btCollisionShape& shape);
// The Bullet shape of a collider at a world scale. Sizes that are not positive give a tiny
// shape and clear `usableSizes`.
std::unique_ptr<btCollisionShape> buildShape(const ColliderShape& s, Vec3 worldScale,
                                             bool& usableSizes);

struct ColliderWatch;
struct QueryFilter;

// The point of the segment from `from` to `to` nearest a point.
inline btVector3 nearestOnSegment(const btVector3& from, const btVector3& to,
                                  const btVector3& point) {
    const btVector3 d = to - from;
    const btScalar length2 = d.length2();
    const btScalar k =
        length2 > 0 ? btClamped((point - from).dot(d) / length2, btScalar(0), btScalar(1)) : 0;
    return from + d * k;
}

// Whether the segment from `from` to `to` comes within `reach` of a point.
inline bool segmentWithin(const btVector3& from, const btVector3& to, const btVector3& point,
                          btScalar reach) {
    return (nearestOnSegment(from, to, point) - point).length2() <= reach * reach;
}

// Sets a broadphase ray walk's direction and length for the segment from `from` to `to`.
inline void aimRay(btBroadphaseRayCallback& walk, const btVector3& from, const btVector3& to) {
    const btVector3 delta = to - from;
    const btVector3 direction = delta.fuzzyZero() ? btVector3(0, 0, 0) : delta.normalized();
    for (int i = 0; i < 3; ++i) {
        walk.m_rayDirectionInverse[i] =
            direction[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[i];
        walk.m_signs[i] = walk.m_rayDirectionInverse[i] < 0;
    }
    walk.m_lambda_max = direction.dot(delta);
}

// A body's compound shape. A kinematic body is a carrier: its parts (an enemy's limbs) are
// placed when something reaches the body, not each time they move, so its bounds hold every
// pose the parts can turn to. They are spheres in the body's space, one about each anchor:
// the transform two below the body on a part's way up (one below, or the body, for a part
// nearer), whose place is fixed while the transform between does not move or turn. Each
// sphere reaches as far as its parts can from the anchor whatever the joints below it turn
// to (see PhysicsWorld::Impl::fitCarrierBounds).
struct CarrierShape final : btCompoundShape {
    // A body has a handful of parts: walking them in a row is cheaper than keeping a tree of
    // them up to date at every placement.
    CarrierShape() : btCompoundShape(false) {}

    struct Bound {
        const Transform* anchor;
        btVector3 centre;
        btScalar radius;
    };
    void getAabb(const btTransform& t, btVector3& aabbMin, btVector3& aabbMax) const override {
        if (!carrier) return btCompoundShape::getAabb(t, aabbMin, aabbMax);
        aabbMin = aabbMax = t.getOrigin();
        for (const Bound& b : bounds) {
            const btVector3 c = t * b.centre;
            const btScalar radius = b.radius + kDrift;
            const btVector3 r(radius, radius, radius);
            aabbMin.setMin(c - r);
            aabbMax.setMax(c + r);
        }
    }
    // A part's new shape in place, so that its index and the walk it is in stay as they are.
    // Collision algorithms that hold the old one see a new revision and let it go.
    void replaceChildShape(int index, btCollisionShape* shape) {
        m_children[index].m_childShape = shape;
        m_children[index].m_childShapeType = shape->getShapeType();
        m_children[index].m_childMargin = shape->getMargin();
        ++m_updateRevision;
    }
    // Whether a segment comes within the bounds' spheres where the body is now, or within
    // `reach` of them (a shape swept along it): a query that crosses the broadphase's box
    // round them but none of them need not place the parts.
    bool segmentMeets(const btTransform& t, const btVector3& from, const btVector3& to,
                      btScalar reach = 0) const {
        for (const Bound& b : bounds) {
            if (segmentWithin(from, to, t * b.centre, b.radius + reach)) return true;
        }
        return false;
    }

    // Room in the bounds for the body to move before the broadphase hears of it again: a
    // walking crowd moves its proxies every few steps, not at every one.
    static constexpr btScalar kDrift = 0.3f;
    bool carrier = false;  // else the exact bounds of the parts (a dynamic body)
    std::vector<Bound> bounds;
};

// The transforms a carrier's bounds are made from. A move (past a small allowance) or a turn
// of an anchor or of what is between it and the body carries spheres along: their centres
// are due again. Any other move, a new scale or parent, or an end makes the bounds due.
struct CarrierWatch final : LocalWatcher {
    void localChanged(Transform& t, std::uint32_t tag, LocalChange change) override;
    // `carries`: an anchor, or between the body and one, on every way it is on.
    void listen(Transform& t, bool turnsToo, bool carries);
    void release();
    // Room afresh for the transforms that carry spheres, where they are now.
    void rearmCarrying();

    struct Listened {
        Transform* transform;  // nullptr once gone
        bool turns;
        bool carries;
    };
    RigidBody::Body* body = nullptr;
    std::vector<Listened> listened;  // by tag
};

// The colliders marked moved, one bit a collider slot, kept by layer: a query syncs the marks
// of the layers it looks at and leaves the others to a later one.
struct MovedMarks {
    void mark(std::size_t slot, int layer) {
        bits[static_cast<std::size_t>(layer)][slot >> 6] |= std::uint64_t{1} << (slot & 63);
        layers |= layerBit(layer);
    }
    // Clears a mark; whether it was there.
    bool take(std::size_t slot, int layer) {
        std::uint64_t& word = bits[static_cast<std::size_t>(layer)][slot >> 6];
        const std::uint64_t bit = std::uint64_t{1} << (slot & 63);
        const bool was = (word & bit) != 0;
        word &= ~bit;
        return was;
    }
    void reserve(std::size_t slots) {
        if (words * 64 >= slots) return;
        ++words;
        for (auto& layer : bits)
            layer.resize(words, 0);
    }
    // Calls f(slot) for every mark on the mask's layers, in slot order, clearing them.
    template <class F>
    void drain(LayerMask mask, F&& f);

    std::array<std::vector<std::uint64_t>, 32> bits;
    std::size_t words = 0;
    LayerMask layers = 0;  // the layers with marks
};

template <class F>
void MovedMarks::drain(LayerMask mask, F&& f) {
    const LayerMask from = layers & mask;
    if (from == 0) return;
    layers &= ~from;
    for (std::size_t w = 0; w < words; ++w) {
        std::uint64_t word = 0;
        for (LayerMask m = from; m != 0; m &= m - 1) {
            std::uint64_t& part = bits[static_cast<std::size_t>(__builtin_ctz(m))][w];
            word |= part;
            part = 0;
        }
        for (; word != 0; word &= word - 1)
            f(w * 64 + static_cast<std::size_t>(__builtin_ctzll(word)));
    }
}

// The carriers apart from Bullet's broadphase: a tree of their bounds for each set of layers
// their parts are on. Queries find carriers here, and a query whose mask leaves a group's
// layers out (the enemies' eyes and legs look past enemies) never walks that group. A
// carrier is in Bullet's world only while something a step may make it meet is near (a
// dynamic body, a trigger); the rest of the time no ray, pair search or step goes near it.
struct CarrierIndex {
    struct Group {
        LayerMask layers = 0;
        btDbvt tree;
    };
    // The group for a set of layers, made when first asked for.
    Group& groupFor(LayerMask layers);
    // f(group) for every group with a layer on the mask.
    template <class F>
    void forGroups(LayerMask mask, F&& f) const {
        for (const auto& g : groups)
            if ((g->layers & mask) != 0 && g->tree.m_root) f(*g);
    }

    std::vector<std::unique_ptr<Group>> groups;
};

// What a Bullet collision object stands for (its user pointer): one collider on its own, or a
// rigid body carrying the colliders attached to it.
struct WorldEntry {
    virtual ~WorldEntry() = default;
    // The collider a query hit; childIndex is the compound child, -1 for a single shape.
    virtual Collider* colliderAt(int childIndex) const = 0;
    // The body, when this is a body rather than a collider on its own.
    virtual RigidBody::Body* asBody() { return nullptr; }

    int layer = 0;            // decides which pairs the broadphase makes
    LayerMask rayLayers = 0;  // the layers of every collider it carries, for query filters
    bool trigger = false;
    bool dynamic = false;
    bool carrier = false;       // a kinematic body: its parts are placed when it is reached
    std::uint64_t movedAt = 0;  // the fixed step whose trigger reports must look at it again
};

struct Collider::Body final : WorldEntry {
    Body(Collider& c, PhysicsWorld::Impl& w, std::uint64_t registrationOrder)
        : collider(c),
          object(c.object()),
          transform(c.object().transform()),
          world(w),
          order(registrationOrder) {}
    ~Body() override;
    Collider* colliderAt(int) const override { return &collider; }

    Collider& collider;
    SceneObject& object;  // the collider's, kept at hand for the syncs
    Transform& transform;
    PhysicsWorld::Impl& world;
    const std::uint64_t order;  // registration order: trigger reports go in this order

    // What the Bullet side was built from.
    ColliderShape shapeKey;
    Vec3 center;
    // On its own: the world pose. Attached: the pose relative to the body's object, with the
    // world scale.
    Pose pose;
    std::uint64_t poseEpoch = 0;  // when `pose` was last found right
    Vec3 ownerScale;              // attached: the body object's world scale in `pose`
    int link = -1;                // on a carrier: its transform among the carrier's links
    std::unique_ptr<btCollisionShape> shape;
    btScalar reach = -1;  // exactReach of the shape

    // On its own (every trigger, every static collider): its collision object, a ghost for
    // triggers.
    std::unique_ptr<btCollisionObject> alone;
    // Attached: the body whose compound shape holds it, and its child index there.
    RigidBody::Body* owner = nullptr;
    int childIndex = -1;

    std::size_t slot = 0;            // index in the world's collider list
    ColliderWatch* watch = nullptr;  // what tells the world its transforms changed
    bool reportedBadShape = false;
    bool reportedBadPose = false;

    // A trigger: the colliders inside it, by registration order, and the body it rides on.
    std::vector<Collider::Body*> inside;
    Ref<RigidBody> host;
};

// The colliders and the body on one transform. A change of the transform or of an ancestor
// marks them moved; the next sync looks at them (and only at what is marked). A carrier's
// parts are not watched: the carrier looks at them when it is reached.
struct ColliderWatch final : TransformWatcher {
    ColliderWatch(PhysicsWorld::Impl& w, Transform& t) : world(w), transform(t) {}
    void transformChanged(Transform&) override;
    bool empty() const { return colliders.empty() && !body; }

    PhysicsWorld::Impl& world;
    Transform& transform;
    std::vector<Collider::Body*> colliders;
    RigidBody::Body* body = nullptr;
};

// What the syncs read of a moved body comes first, on the body's first lines: a crowd's
// carriers are synced each frame, and the rest of a body is looked at rarely.
struct alignas(64) RigidBody::Body final : WorldEntry {
    Body(RigidBody& rb, PhysicsWorld::Impl& w);
    ~Body() override;
    Collider* colliderAt(int childIndex) const override;
    RigidBody::Body* asBody() override { return this; }
    // Whether the body has gone so far from where its bounds were last handed on that they
    // may no longer hold it: its origin or a sphere's centre moved past the room they have.
    // Told from the body's pose alone while it clearly has not: no centre then moved farther
    // than the origin did, plus the turn's chord times the farthest centre.
    bool driftedFrom(const btTransform& now, const btQuaternion& nowTurn) const {
        constexpr btScalar room = CarrierShape::kDrift;
        const btScalar turn = nowTurn.dot(boundedTurn);
        const btScalar chord = 2 * btSqrt(btMax(btScalar(0), 1 - turn * turn));
        if ((now.getOrigin() - boundedOrigin).length() + chord * centreReach <= room * 0.999f)
            return false;
        const btTransform then(boundedTurn, boundedOrigin);
        for (const CarrierShape::Bound& b : compound.bounds) {
            if ((now * b.centre - then * b.centre).length2() > room * room) return true;
        }
        return (now.getOrigin() - boundedOrigin).length2() > room * room;
    }
    // Where the body was when its bounds were last handed on, for driftedFrom.
    void bounded(const btTransform& at);
    // The bounds' centres changed (made or moved): driftedFrom's reach follows.
    void centresChanged();

    Transform& transform;  // the body's object's, kept at hand for the syncs
    RigidBody& rigidBody;
    Pose pose;                    // last read from or written to the transform (scale unused)
    std::uint64_t poseEpoch = 0;  // when `pose` was last found right
    bool poseMarked = false;      // in the world's list of bodies whose transform changed
    bool registered = false;      // in the world, whether or not Bullet's world has it
    bool parked = false;          // a carrier left out of Bullet's world
    bool poseDue = false;         // parked: its Bullet body is not yet where `pose` says
    bool kinematic = false;       // as last handed to Bullet
    Vec3 carriedScale;            // a carrier: its world scale when its parts were placed
    btVector3 boundedOrigin{0, 0, 0};
    btQuaternion boundedTurn = btQuaternion::getIdentity();
    btScalar centreReach = 0;  // the farthest bounds' centre from the body's origin

    PhysicsWorld::Impl& world;
    CarrierShape compound;
    std::unique_ptr<btRigidBody> body;
    std::vector<Collider::Body*> children;  // by child index in the compound

    bool shapeMoved = false;         // a part moved on the body: bounds and mass are due
    bool carrierDue = false;         // in the world's list of carriers due a full sync
    bool centresDue = false;         // in it for its bounds' centres only
    std::uint64_t partsEpoch = 0;    // a carrier: when its parts were last placed
    std::uint64_t settingsRead = 0;  // a carrier: the full sync its parts' settings were read in
    // A carrier: every transform between it and its parts, each after its parent, with its
    // pose relative to the body as last placed.
    struct Link {
        const Transform* transform;
        int parent;  // -1: the body's own child
        Pose pose;
        bool moved = true;
    };
    std::vector<Link> links;
    std::uint64_t linksEpoch = 0;  // when the links' poses were last worked out
    // A carrier: the ball round each part as last placed, by child index, on its link. A ray
    // that meets none of them, at the links' pose now, passes the carrier by: its parts are
    // not placed for it. Known only while every part was placed from the settings read then.
    struct Ball {
        Vec3 center;
        Vec3 scale;      // the part's pose scale when its shape was made: the reach holds for it
        btScalar reach;  // < 0: a shape no exact ray test meets
        int link;
    };
    std::vector<Ball> balls;
    bool ballsKnown = false;
    // A carrier: the box round its parts' balls as last placed, in the body's own space. Every
    // part's box lies within it wherever the body stands, so a query's box that misses it
    // meets none of them: a capsule in a crowd looks at the parts of the few it touches.
    btVector3 partsCentre{0, 0, 0};
    btVector3 partsHalf{0, 0, 0};
    bool partsBoxKnown = false;  // false also for a part no exact test takes
    // The box from the parts as they are placed now.
    void boxParts();
    bool partsBoxMeets(const btVector3& lo, const btVector3& hi) const {
        if (!partsBoxKnown) return true;
        const btTransform& at = body->getWorldTransform();
        const btVector3 centre = at * partsCentre;
        const btMatrix3x3 turn = at.getBasis().absolute();
        const btVector3 half(turn[0].dot(partsHalf), turn[1].dot(partsHalf),
                             turn[2].dot(partsHalf));
        return TestAabbAgainstAabb2(lo, hi, centre - half, centre + half);
    }
    ColliderWatch* watch = nullptr;
    CarrierWatch carried;  // a carrier: what its bounds are made from
    // A carrier: its bounds in the index and the group they are in.
    btDbvtNode* leaf = nullptr;
    CarrierIndex::Group* group = nullptr;

    // The other settings last handed to Bullet.
    float mass = 1;
    bool useGravity = true;
    float drag = -1;
    float angularDrag = -1;
    bool freezeRotation = false;
    bool reportedBadMass = false;
    bool reportedBadPose = false;
};

// Which pairs the broadphase keeps: the layer matrix, no trigger with a trigger, and no pair
// of two bodies that never move each other (static or kinematic).
struct PairFilter final : btOverlapFilterCallback {
    // On the proxy of every solid collider on its own (no body, not a trigger) and of every
    // kinematic body, beside Bullet's default group: two of them never pair, told without
    // leaving the proxies (a crowd of carriers standing close).
    static constexpr int kUnmoved = 1 << 10;
    static int groupOf(bool unmoved) {
        return btBroadphaseProxy::DefaultFilter | (unmoved ? kUnmoved : 0);
    }
    explicit PairFilter(const PhysicsWorld::Impl& w) : world(w) {}
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    const PhysicsWorld::Impl& world;
};

inline WorldEntry* entryOf(const btCollisionObject* o) {
    return static_cast<WorldEntry*>(o->getUserPointer());
}

// The carrier an entry is, or nullptr: what reaches one places its parts first.
inline RigidBody::Body* carrierOf(const WorldEntry* e) {
    return e && e->carrier ? const_cast<RigidBody::Body*>(static_cast<const RigidBody::Body*>(e))
                           : nullptr;
}

struct PhysicsWorld::Impl {
    explicit Impl(Engine& engine);
    ~Impl();
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    // --- registration (world_registry.cpp) ---
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(RigidBody& rb);
    void removeBody(RigidBody& rb);
    void place(Collider::Body& b);
    void placeAlone(Collider::Body& b);
    void attach(Collider::Body& b, RigidBody::Body& owner);
    void detach(Collider::Body& b);
    void rebuildShape(Collider::Body& b);
    void bodyShapeChanged(RigidBody::Body& b);
    // The body's bounds to the broadphase from where it is now.
    void updateBounds(RigidBody::Body& b);
    void applyMass(RigidBody::Body& b);
    void applySettings(RigidBody::Body& b, bool first);
    void applyKind(RigidBody::Body& b, bool kinematic);
    void setCarrier(RigidBody::Body& b, bool carrier);
    // Re-inserts an entry into the broadphase so that its pairs follow new filter settings.
    void refreshPairs(btCollisionObject& object);

    // --- the carrier index (carrier_index.cpp) ---
    // A carrier's bounds to the index from where it is now, and to the broadphase while a
    // dynamic body or a trigger is near; else it is parked, out of Bullet's world.
    void indexCarrier(RigidBody::Body& b);
    void unindexCarrier(RigidBody::Body& b);
    void park(RigidBody::Body& b);
    void unpark(RigidBody::Body& b);
    // A parked carrier's Bullet body where its pose says, before anything reads it.
    static void settlePose(RigidBody::Body& b) {
        if (!b.poseDue) return;
        b.poseDue = false;
        b.body->setWorldTransform(btTransform(toBt(b.pose.rotation), toBt(b.pose.position)));
    }
    // Whether a dynamic body or a trigger has bounds in the box.
    bool moversNear(const btVector3& lo, const btVector3& hi);
    // Before a step: the carriers an awake dynamic body may reach in it, and those about a
    // trigger that moved, get their bounds in the broadphase, so that the step pairs them.
    void unparkForStep();
    // f(carrier) for every carrier on the mask's layers whose bounds meet the box.
    template <class F>
    void forCarriersMeeting(LayerMask mask, const btVector3& lo, const btVector3& hi, F&& f);
    // The carriers' share of a sweep and of a contact test: Bullet's own walk leaves them out.
    void sweepCarriers(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                       btCollisionWorld::ConvexResultCallback& result, const QueryFilter& filter);
    void contactCarriers(btCollisionObject& probe, btCollisionWorld::ContactResultCallback& result,
                         const QueryFilter& filter);

    // --- transforms to Bullet and back (world_sync.cpp) ---
    // Before a step: every body's settings, the bodies and colliders that moved, the settings
    // of every collider not carried.
    void syncAll();
    // Before a query: the same once per frame pass (but the bodies' settings), else the
    // bodies that moved and the colliders that moved on the layers the query looks at.
    void syncForQuery(LayerMask mask);
    // The colliders marked moved on the mask's layers, in list order (the order full syncs
    // have always used).
    void syncMoved(LayerMask mask);
    // Marks colliders whose shape, centre, trigger flag or layer changed.
    void checkSettings();
    void markMoved(const Collider::Body& b) { moved.mark(b.slot, b.layer); }
    void markBodyMoved(RigidBody::Body& b) {
        if (b.poseMarked) return;
        b.poseMarked = true;
        movedBodies.push_back(&b);
    }
    ColliderWatch& watchOf(Transform& t);
    void dropWatchIfEmpty(ColliderWatch& w);
    void watch(Collider::Body& b);
    void unwatch(Collider::Body& b);
    // A carrier's parts where their transforms put them now, before a query, contact or
    // trigger looks at them. Touches no broadphase proxy, so it may run inside a query's walk;
    // what needs one (new bounds, a new shape or layer) waits for the next sync.
    void placeCarried(RigidBody::Body& b);
    // Whether a segment may meet one of a carrier's parts: false only when it meets none of
    // their balls (see Body::balls). Its parts' settings are not read for it.
    bool partsMayMeet(RigidBody::Body& b, const btVector3& from, const btVector3& to);
    // The bounds of a carrier from where its anchors are and how far its parts reach.
    void fitCarrierBounds(RigidBody::Body& b);
    int linkWay(RigidBody::Body& b, const std::vector<Transform*>& way);
    void placeLinks(RigidBody::Body& b, std::uint64_t seen);
    void markCarrierDue(RigidBody::Body& b) {
        if (b.carrierDue) return;
        b.carrierDue = true;
        if (!b.centresDue) carriersDue.push_back(&b);
    }
    void markCentresDue(RigidBody::Body& b) {
        if (b.carrierDue || b.centresDue) return;
        b.centresDue = true;
        carriersDue.push_back(&b);
    }
    // The bounds' spheres about where their anchors are now, their sizes kept.
    void recentreCarrierBounds(RigidBody::Body& b);
    // The bodies whose transforms changed since the last sync, and the carriers whose parts
    // outgrew their bounds or changed a setting.
    void syncMovedBodies();
    void syncCarriersDue();
    void writeBack();
    // Each returns whether the entry moved or changed.
    bool syncCollider(Collider::Body& b);
    bool syncBodySettings(RigidBody::Body& b);
    bool syncBodyPose(RigidBody::Body& b);
    // The pose a collider's transforms give now, or its last one when none of them changed;
    // attached, also the body object's world scale it is read with.
    Pose currentPose(const Collider::Body& b, Vec3& ownerScale) const;
    void flushBodyShapes();
    void updateAlone(Collider::Body& b, bool reshaped, bool relayered);
    void updateAttached(Collider::Body& b, bool reshaped);
    void reregisterFlipped();

    // --- trigger volumes (trigger_reports.cpp) ---
    void updateTriggers();
    void deliverTriggerReports();
    void forgetInTriggers(Collider::Body& b);
    void updateTrigger(Collider::Body& t);

    bool layersCollide(int a, int b) const { return (layerMatrix[a] & layerBit(b)) != 0; }
    // A ray end that stays in float range for an infinite distance: just past every object.
    float reachFrom(Vec3 origin, float maxDistance) const;
    // The stamp that a move made now gets (see WorldEntry::movedAt).
    std::uint64_t moveStamp() const { return inStep ? step : step + 1; }
    void logOnce(bool& reported, const std::string& text);

    Engine& engine;
    std::array<LayerMask, 32> layerMatrix;

    // Declared before the Bullet world, which keeps pointers to them until it is gone.
    PairFilter pairFilter;
    btGhostPairCallback ghostPairs;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;

    CarrierIndex carrierIndex;
    std::vector<RigidBody::Body*> dynamics;  // the bodies that are not kinematic, any order

    std::vector<Collider::Body*> colliders;  // every registered collider, any order
    std::vector<std::uint8_t> carried;       // by collider slot: on a carrier
    std::vector<Collider::Body*> triggers;   // registered triggers, by registration order
    // The colliders whose transforms or settings changed since their sync.
    MovedMarks moved;
    std::unordered_map<const Transform*, std::unique_ptr<ColliderWatch>> watches;
    std::uint64_t collidersSynced = 0;     // by syncMoved, for the module's tests
    std::uint64_t partsPlaced = 0;         // carriers' parts placed, for the module's tests
    std::vector<RigidBody::Body*> bodies;  // registered bodies, by registration order
    std::vector<Collider*> flipped;        // colliders whose trigger flag changed
    std::vector<Collider::Body*> scratch;  // a trigger's new contents while it is updated
    std::uint64_t nextOrder = 1;

    std::uint64_t step = 0;           // fixed steps begun
    std::uint64_t settingsEpoch = 1;  // full syncs made, each a new read of settings
    // watchedFlagAssignments when a step last read every body's kind: while it reads the same,
    // each body is still the kind it was made then.
    std::uint64_t kindsSeen = ~std::uint64_t{0};
    bool kindsMaySwitch() const { return watchedFlagAssignments != kindsSeen; }
    bool inStep = false;
    // The frame and pass of the last full sync made for a query.
    std::int64_t syncedFrame = -1;
    Engine::Pass syncedPass = Engine::Pass::Idle;
    bool synced = false;
    std::vector<RigidBody::Body*> movedBodies;  // each with poseMarked set
    std::vector<RigidBody::Body*> carriersDue;  // outgrown bounds or changed part settings
    // Shapes a carrier's parts had before a new size, kept until the next fixed step for the
    // collision algorithms that may still hold them.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    bool bodyShapesMoved = false;  // some body has shapeMoved set
    bool reportedBadMove = false;
    bool reportedBadLayer = false;

    struct TriggerReport {
        Ref<Collider> trigger;
        Ref<Collider> other;
        bool enter;
    };
    std::vector<TriggerReport> reports;
};

template <class F>
void PhysicsWorld::Impl::forCarriersMeeting(LayerMask mask, const btVector3& lo,
                                            const btVector3& hi, F&& f) {
    struct Met final : btDbvt::ICollide {
        explicit Met(F& call) : call(call) {}
        void Process(const btDbvtNode* leaf) override {
            call(*static_cast<RigidBody::Body*>(leaf->data));
        }
        F& call;
    } met(f);
    const btDbvtVolume box = btDbvtVolume::FromMM(lo, hi);
    carrierIndex.forGroups(
        mask, [&](const CarrierIndex::Group& g) { g.tree.collideTV(g.tree.m_root, box, met); });
}

}  // namespace sl
