// Colliders and rigid bodies entering and leaving the Bullet world.

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/world_local.h"

namespace sl {
namespace {

constexpr float kMinExtent = 1e-3f;
constexpr float kBoxMargin = 0.04f;  // Bullet's default; thin boxes get a smaller one
constexpr float kMinMass = 1e-3f;

bool usable(float v) {
    return std::isfinite(v) && v > 0;
}

float largest(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}

float largestOf(Vec3 v) {
    return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)});
}

// How far a transform a carrier's bounds are made from may move before they are made again
// (a figure's breathing and the ride of its hips), and what each of its parts' spheres
// leaves for that on each transform of the part's way up.
constexpr float kCarrierAllowance = 0.05f;

}  // namespace

bool Pose::finite() const {
    for (float v : {position.x, position.y, position.z, rotation.x, rotation.y, rotation.z,
                    rotation.w, scale.x, scale.y, scale.z}) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

Pose worldPose(const Transform& t) {
    // A root object's world pose is its local one; most level geometry is made of roots.
    if (!t.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
    constexpr int kDeepest = 32;
    std::array<const Transform*, kDeepest> chain;
    int depth = 0;
    for (const Transform* at = &t; at; at = at->parent()) {
        if (depth == kDeepest) return {t.position(), t.rotation(), t.lossyScale()};
        chain[static_cast<std::size_t>(depth++)] = at;
    }
    const Transform& root = *chain[static_cast<std::size_t>(depth - 1)];
    Pose pose{root.localPosition(), root.localRotation(), root.localScale()};
    for (int i = depth - 2; i >= 0; --i) {
        const Transform& child = *chain[static_cast<std::size_t>(i)];
        pose.position = pose.position + pose.rotation * scale(pose.scale, child.localPosition());
        pose.rotation = (pose.rotation * child.localRotation()).normalized();
        pose.scale = scale(pose.scale, child.localScale());
    }
    return pose;
}

// Where a collider's shape sits: its pose, moved by the scaled centre offset.
btTransform placement(const Pose& pose, Vec3 center) {
    return btTransform(toBt(pose.rotation), toBt(placedOrigin(pose, center)));
}

// The pose of a collider's object relative to the body's object, from the local transforms
// in between, so that it does not drift as the body moves. Positions are scaled by the
// body's scale (Bullet bodies have none); the scale is the collider's world scale.
Pose relativePose(const Transform& collider, const Transform& bodyObject, float extent,
                  float* reach) {
    Vec3 p{};
    Quat r{};
    Vec3 s = Vec3::one();
    // A point `extent` from the collider's origin is, in each parent's space, at most the
    // child's offset plus its scaled distance: true whatever the rotations are.
    float far = extent;
    for (const Transform* t = &collider; t && t != &bodyObject; t = t->parent()) {
        p = t->localPosition() + t->localRotation() * scale(t->localScale(), p);
        r = t->localRotation() * r;
        s = scale(t->localScale(), s);
        far = t->localPosition().length() + largestOf(t->localScale()) * far;
    }
    Vec3 bodyScale = bodyObject.lossyScale();
    if (reach) *reach = largestOf(bodyScale) * far;
    return {scale(bodyScale, p), r.normalized(), scale(bodyScale, s)};
}

float shapeExtent(const ColliderShape& s, Vec3 center) {
    float extent = 0;
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            extent = s.size.length() * 0.5f;
            break;
        case ColliderShape::Kind::Sphere:
            extent = std::abs(s.radius);
            break;
        case ColliderShape::Kind::Capsule:
            extent = std::max(std::abs(s.radius), std::abs(s.height) * 0.5f);
            break;
    }
    return center.length() + (std::isfinite(extent) ? extent : 0.0f);
}

std::unique_ptr<btCollisionShape> buildShape(const ColliderShape& s, Vec3 worldScale,
                                             bool& usableSizes) {
    Vec3 k{std::abs(worldScale.x), std::abs(worldScale.y), std::abs(worldScale.z)};
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            usableSizes = usable(s.size.x) && usable(s.size.y) && usable(s.size.z) && usable(k.x) &&
                          usable(k.y) && usable(k.z);
            Vec3 half = scale(s.size, k) * 0.5f;
            half = {std::max(half.x, kMinExtent), std::max(half.y, kMinExtent),
                    std::max(half.z, kMinExtent)};
            if (!usableSizes) half = {kMinExtent, kMinExtent, kMinExtent};
            auto box = std::make_unique<btBoxShape>(toBt(half));
            float thinnest = std::min({half.x, half.y, half.z});
            box->setMargin(std::min(kBoxMargin, thinnest * 0.5f));
            return box;
        }
        case ColliderShape::Kind::Sphere: {
            float k3 = std::max({k.x, k.y, k.z});
            usableSizes = usable(s.radius) && usable(k3);
            float r = usableSizes ? std::max(s.radius * k3, kMinExtent) : kMinExtent;
            return std::make_unique<btSphereShape>(r);
        }
        case ColliderShape::Kind::Capsule: {
            float kr = largest(k.x, k.z);
            usableSizes = usable(s.radius) && usable(kr) && usable(k.y) && std::isfinite(s.height);
            float r = usableSizes ? std::max(s.radius * kr, kMinExtent) : kMinExtent;
            float h = usableSizes ? s.height * k.y : 0;
            return std::make_unique<btCapsuleShape>(r, std::max(h - 2 * r, 0.0f));
        }
    }
    usableSizes = false;
    return std::make_unique<btSphereShape>(kMinExtent);
}

void PhysicsWorld::Impl::logOnce(bool& reported, const std::string& text) {
    if (reported) return;
    reported = true;
    Log::error(text);
}

// --- colliders -------------------------------------------------------------------------------

namespace {

// The nearest rigid body on the collider's object or an ancestor; a collider attaches to it
// while that body is in the world.
RigidBody* nearestRigidBody(const Collider& c) {
    return c.object().getComponentInParent<RigidBody>();
}

}  // namespace

void PhysicsWorld::Impl::rebuildShape(Collider::Body& b) {
    bool ok = true;
    auto shape = buildShape(b.shapeKey, b.pose.scale, ok);
    if (!ok) {
        logOnce(b.reportedBadShape, "physics: " + b.collider.typeName() + " on " +
                                        b.collider.object().path() +
                                        " has a size or scale that is not positive; it is made "
                                        "tiny until that changes");
    }
    b.shape = std::move(shape);
    b.reach = exactReach(*b.shape);
}

btScalar exactReach(const btCollisionShape& shape) {
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            return static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin().length();
        case SPHERE_SHAPE_PROXYTYPE:
            return static_cast<const btSphereShape&>(shape).getRadius();
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(shape);
            return capsule.getRadius() + capsule.getHalfHeight();
        }
        default:
            return -1;
    }
}

void PhysicsWorld::Impl::placeAlone(Collider::Body& b) {
    Collider& c = b.collider;
    b.shapeKey = c.shape();
    b.center = c.center;
    b.pose = worldPose(b.transform);
    b.poseEpoch = Transform::poseEpoch();
    rebuildShape(b);
    std::unique_ptr<btCollisionObject> object;
    if (b.trigger) {
        object = std::make_unique<btGhostObject>();
    } else {
        object = std::make_unique<btCollisionObject>();
    }
    object->setCollisionShape(b.shape.get());
    object->setWorldTransform(b.pose.finite() ? placement(b.pose, b.center)
                                              : btTransform::getIdentity());
    if (!b.pose.finite()) {
        logOnce(b.reportedBadPose, "physics: " + c.object().path() +
                                       " has a position, rotation or scale that is not a number");
    }
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setUserPointer(static_cast<WorldEntry*>(&b));
    const int group = PairFilter::groupOf(!b.trigger);
    world.addCollisionObject(object.get(), group, btBroadphaseProxy::AllFilter);
    // A static collider sleeps: Bullet skips its bounds until a sync finds it moved.
    object->setActivationState(ISLAND_SLEEPING);
    b.alone = std::move(object);
    watch(b);
}

void PhysicsWorld::Impl::attach(Collider::Body& b, RigidBody::Body& owner) {
    Collider& c = b.collider;
    b.shapeKey = c.shape();
    b.center = c.center;
    b.pose = relativePose(b.transform, owner.transform);
    b.poseEpoch = Transform::poseEpoch();
    b.ownerScale = owner.transform.lossyScale();
    rebuildShape(b);
    owner.compound.addChildShape(placement(b.pose, b.center), b.shape.get());
    owner.partsBoxKnown = false;
    b.owner = &owner;
    b.childIndex = static_cast<int>(owner.children.size());
    owner.children.push_back(&b);
    owner.rayLayers |= layerBit(b.layer);
    carried[b.slot] = owner.carrier;
    if (owner.carrier) {
        markCarrierDue(owner);
    } else {
        watch(b);
    }
    bodyShapeChanged(owner);
}

void CarrierWatch::listen(Transform& t, bool turnsToo, bool carries) {
    if (t.localWatcher() == this) {
        const auto known = std::find_if(listened.begin(), listened.end(),
                                        [&](const Listened& l) { return l.transform == &t; });
        known->carries = known->carries && carries;
        if (turnsToo && !known->turns) {
            known->turns = true;
            t.setLocalWatcher(this, static_cast<std::uint32_t>(known - listened.begin()), true,
                              kCarrierAllowance);
        }
        return;
    }
    t.setLocalWatcher(this, static_cast<std::uint32_t>(listened.size()), turnsToo,
                      kCarrierAllowance);
    listened.push_back({&t, turnsToo, carries});
}

void CarrierWatch::release() {
    for (const Listened& l : listened) {
        if (l.transform && l.transform->localWatcher() == this)
            l.transform->setLocalWatcher(nullptr, 0, false);
    }
    listened.clear();
}

void CarrierWatch::rearmCarrying() {
    for (std::size_t tag = 0; tag < listened.size(); ++tag) {
        const Listened& l = listened[tag];
        if (l.transform && l.carries)
            l.transform->setLocalWatcher(this, static_cast<std::uint32_t>(tag), l.turns,
                                         kCarrierAllowance);
    }
}

void CarrierWatch::localChanged(Transform&, std::uint32_t tag, LocalChange change) {
    Listened& l = listened[tag];
    if (change == LocalChange::Gone) l.transform = nullptr;
    // A hip's ride or a fall over moves spheres, not what they must hold.
    const bool carried = change == LocalChange::Moved || change == LocalChange::Turned;
    if (carried && l.carries) {
        body->world.markCentresDue(*body);
    } else {
        body->world.markCarrierDue(*body);
    }
}

void PhysicsWorld::Impl::recentreCarrierBounds(RigidBody::Body& b) {
    for (CarrierShape::Bound& bound : b.compound.bounds) {
        if (bound.anchor != &b.transform)
            bound.centre = toBt(relativePose(*bound.anchor, b.transform).position);
    }
    b.centresChanged();
    b.carried.rearmCarrying();
}

// The links of a part's way up (the part first), each after its parent; the part's own.
int PhysicsWorld::Impl::linkWay(RigidBody::Body& b, const std::vector<Transform*>& way) {
    int parent = -1;
    for (auto t = way.rbegin(); t != way.rend(); ++t) {
        auto known =
            std::find_if(b.links.begin(), b.links.end(),
                         [&](const RigidBody::Body::Link& l) { return l.transform == *t; });
        if (known == b.links.end()) {
            b.links.push_back({*t, parent, {}});
            known = b.links.end() - 1;
        }
        parent = static_cast<int>(known - b.links.begin());
    }
    return parent;
}

// Each part's sphere: about its anchor, as far as the part can reach from there. A point
// `extent` from a transform's origin is, in its parent's space, at most the transform's offset
// plus that distance scaled; summed up the way, that holds whatever the joints turn to.
void PhysicsWorld::Impl::fitCarrierBounds(RigidBody::Body& b) {
    b.carried.release();
    std::vector<CarrierShape::Bound>& bounds = b.compound.bounds;
    bounds.clear();
    b.links.clear();
    b.partsEpoch = 0;  // every part placed again, from links made afresh
    b.ballsKnown = false;
    b.partsBoxKnown = false;
    std::vector<Transform*> way;
    for (Collider::Body* part : b.children) {
        way.clear();
        for (Transform* t = &part->transform; t && t != &b.transform; t = t->parent())
            way.push_back(t);
        const std::size_t depth = way.size();
        part->link = linkWay(b, way);
        const Transform& anchor = depth == 0 ? b.transform : depth == 1 ? *way[0] : *way[depth - 2];
        float reach = 0;
        relativePose(part->transform, anchor, shapeExtent(part->shapeKey, part->center), &reach);
        const Pose at = relativePose(anchor, b.transform);
        reach += static_cast<float>(depth) * kCarrierAllowance * largestOf(at.scale);
        if (!std::isfinite(reach) || !at.finite()) continue;  // placed nowhere: logged elsewhere
        auto same = std::find_if(bounds.begin(), bounds.end(),
                                 [&](const CarrierShape::Bound& x) { return x.anchor == &anchor; });
        if (same == bounds.end()) {
            const btVector3 centre =
                &anchor == &b.transform ? btVector3(0, 0, 0) : toBt(at.position);
            bounds.push_back({&anchor, centre, reach});
        } else {
            same->radius = std::max(same->radius, btScalar(reach));
        }
        // The transform just below the body turns the anchor about; the others only move.
        const std::size_t anchorAt = depth <= 1 ? 0 : depth - 2;
        for (std::size_t i = 0; i < depth; ++i)
            b.carried.listen(*way[i], depth >= 2 && i == depth - 1, i >= anchorAt);
    }
    b.centresChanged();
}

void PhysicsWorld::Impl::detach(Collider::Body& b) {
    unwatch(b);
    carried[b.slot] = 0;
    if (b.alone) {
        world.removeCollisionObject(b.alone.get());
        b.alone.reset();
    }
    if (RigidBody::Body* owner = b.owner) {
        // Bullet fills the gap with the last child; the list follows it.
        int i = b.childIndex;
        owner->compound.removeChildShapeByIndex(i);
        owner->partsBoxKnown = false;
        owner->children[i] = owner->children.back();
        owner->children.pop_back();
        if (i < static_cast<int>(owner->children.size())) owner->children[i]->childIndex = i;
        owner->compound.recalculateLocalAabb();
        owner->rayLayers = 0;
        for (Collider::Body* child : owner->children)
            owner->rayLayers |= layerBit(child->layer);
        b.owner = nullptr;
        b.childIndex = -1;
        if (owner->carrier) markCarrierDue(*owner);
        bodyShapeChanged(*owner);
    }
    b.shape.reset();
}

// Puts a registered collider where it belongs now: on the nearest body in the world, else on
// its own.
void PhysicsWorld::Impl::place(Collider::Body& b) {
    RigidBody::Body* owner = nullptr;
    if (!b.trigger) {
        if (RigidBody* rb = nearestRigidBody(b.collider)) owner = handle(*rb).get();
    }
    if (owner) {
        attach(b, *owner);
    } else {
        placeAlone(b);
    }
    b.movedAt = moveStamp();
}

void PhysicsWorld::Impl::addCollider(Collider& c) {
    auto& slot = handle(c);
    if (slot) return;
    slot = std::make_unique<Collider::Body>(c, *this, nextOrder++);
    Collider::Body& b = *slot;
    b.trigger = c.isTrigger;
    b.layer = c.object().layer();
    b.rayLayers = layerBit(b.layer);
    b.slot = colliders.size();
    colliders.push_back(&b);
    carried.push_back(0);
    moved.reserve(colliders.size());
    if (b.trigger) {
        b.host = Ref<RigidBody>(nearestRigidBody(c));
        triggers.push_back(&b);  // orders only grow: the list stays in registration order
    }
    place(b);
    markMoved(b);  // a move before the first sync may have found its watch already told
}

void PhysicsWorld::Impl::removeCollider(Collider& c) {
    auto& slot = handle(c);
    if (!slot) return;
    Collider::Body& b = *slot;
    forgetInTriggers(b);
    detach(b);
    // The last collider takes the slot, with its moved mark.
    Collider::Body& last = *colliders.back();
    moved.take(b.slot, b.layer);
    const bool lastMoved = moved.take(last.slot, last.layer);
    colliders[b.slot] = &last;
    carried[b.slot] = carried[last.slot];
    last.slot = b.slot;
    colliders.pop_back();
    carried.pop_back();
    if (lastMoved && &last != &b) markMoved(last);
    slot.reset();
}

ColliderWatch& PhysicsWorld::Impl::watchOf(Transform& t) {
    std::unique_ptr<ColliderWatch>& w = watches[&t];
    if (!w) {
        w = std::make_unique<ColliderWatch>(*this, t);
        t.setWatcher(w.get());
    }
    return *w;
}

void PhysicsWorld::Impl::dropWatchIfEmpty(ColliderWatch& w) {
    if (!w.empty()) return;
    w.transform.setWatcher(nullptr);
    watches.erase(&w.transform);
}

void PhysicsWorld::Impl::watch(Collider::Body& b) {
    if (b.watch) return;
    ColliderWatch& w = watchOf(b.transform);
    w.colliders.push_back(&b);
    b.watch = &w;
}

void PhysicsWorld::Impl::unwatch(Collider::Body& b) {
    ColliderWatch* w = std::exchange(b.watch, nullptr);
    if (!w) return;
    std::erase(w->colliders, &b);
    dropWatchIfEmpty(*w);
}

void ColliderWatch::transformChanged(Transform&) {
    for (const Collider::Body* b : colliders)
        world.markMoved(*b);
    if (body) world.markBodyMoved(*body);
}

Collider::Body::~Body() = default;

// --- rigid bodies ----------------------------------------------------------------------------

RigidBody::Body::Body(RigidBody& rb, PhysicsWorld::Impl& w)
    : transform(rb.transform()), rigidBody(rb), world(w) {
    carried.body = this;
}

void RigidBody::Body::bounded(const btTransform& at) {
    boundedOrigin = at.getOrigin();
    boundedTurn = at.getRotation();
}

void RigidBody::Body::centresChanged() {
    centreReach = 0;
    for (const CarrierShape::Bound& b : compound.bounds)
        centreReach = btMax(centreReach, b.centre.length());
}

RigidBody::Body::~Body() = default;

Collider* RigidBody::Body::colliderAt(int childIndex) const {
    if (childIndex < 0 || childIndex >= static_cast<int>(children.size())) return nullptr;
    return &children[childIndex]->collider;
}

// Mass, inertia and bounds follow the compound shape.
void PhysicsWorld::Impl::bodyShapeChanged(RigidBody::Body& b) {
    if (!b.kinematic) applyMass(b);
    updateBounds(b);
    b.movedAt = moveStamp();
}

void PhysicsWorld::Impl::updateBounds(RigidBody::Body& b) {
    if (!b.registered) return;
    settlePose(b);
    if (b.carrier) {
        indexCarrier(b);
    } else {
        world.updateSingleAabb(b.body.get());
    }
    b.bounded(b.body->getWorldTransform());
}

void PhysicsWorld::Impl::applyMass(RigidBody::Body& b) {
    btRigidBody& body = *b.body;
    if (b.kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        if (b.compound.getNumChildShapes() > 0) {
            b.compound.calculateLocalInertia(b.mass, inertia);
        } else {
            // A body without colliders turns like a small ball.
            float i = 0.4f * b.mass * 0.25f;
            inertia.setValue(i, i, i);
        }
        body.setMassProps(b.mass, inertia);
    }
    body.updateInertiaTensor();
}

namespace {

// Drag slows a body by e^-drag a second; Bullet's damping is the part of its speed lost a
// second.
float damping(float drag) {
    return std::isfinite(drag) && drag > 0 ? 1.0f - std::exp(-drag) : 0.0f;
}

}  // namespace

// Hands the component's settings to Bullet where they changed.
void PhysicsWorld::Impl::applySettings(RigidBody::Body& b, bool first) {
    RigidBody& rb = b.rigidBody;
    btRigidBody& body = *b.body;
    float mass = rb.mass;
    if (!(mass >= kMinMass) || !std::isfinite(mass)) {
        logOnce(b.reportedBadMass, "physics: the rigid body on " + rb.object().path() +
                                       " has mass " + std::to_string(rb.mass) +
                                       "; it is simulated with " + std::to_string(kMinMass));
        mass = kMinMass;
    }
    const bool kindChanged = first || rb.isKinematic != b.kinematic;
    if (kindChanged) applyKind(b, rb.isKinematic);
    if (kindChanged || mass != b.mass) {
        b.mass = mass;
        applyMass(b);
    }
    if (kindChanged || rb.useGravity != b.useGravity) {
        b.useGravity = rb.useGravity;
        int flags = body.getFlags();
        body.setFlags(b.useGravity ? flags & ~BT_DISABLE_WORLD_GRAVITY
                                   : flags | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(b.useGravity && !b.kinematic ? world.getGravity() : btVector3(0, 0, 0));
        body.activate();
    }
    if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
        b.drag = rb.drag;
        b.angularDrag = rb.angularDrag;
        body.setDamping(damping(b.drag), damping(b.angularDrag));
    }
    if (first || rb.freezeRotation != b.freezeRotation) {
        b.freezeRotation = rb.freezeRotation;
        body.setAngularFactor(b.freezeRotation ? 0.0f : 1.0f);
        if (b.freezeRotation) body.setAngularVelocity(btVector3(0, 0, 0));
    }
}

// Kinematic (follows its transform, pushes) or dynamic (simulated).
void PhysicsWorld::Impl::applyKind(RigidBody::Body& b, bool kinematic) {
    btRigidBody& body = *b.body;
    b.kinematic = kinematic;
    b.dynamic = !kinematic;
    std::erase(dynamics, &b);
    if (b.dynamic) dynamics.push_back(&b);
    setCarrier(b, kinematic);
    const bool inWorld = b.registered;
    // Bullet sorts bodies into static and moving ones when they are added: out and in again.
    if (inWorld) world.removeRigidBody(&body);
    int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(kinematic ? flags | btCollisionObject::CF_KINEMATIC_OBJECT : flags);
    applyMass(b);
    if (kinematic) {
        // Asleep like a static collider: Bullet neither moves nor bounds it, the syncs do.
        body.forceActivationState(ISLAND_SLEEPING);
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        body.forceActivationState(ACTIVE_TAG);
        body.setDeactivationTime(0);
    }
    if (inWorld) {
        world.addRigidBody(&body, PairFilter::groupOf(kinematic), btBroadphaseProxy::AllFilter);
        b.parked = false;
        if (kinematic) updateBounds(b);
    }
    b.movedAt = moveStamp();
}

// A carrier's parts are placed when it is reached and its bounds hold every pose they can
// take; a dynamic body's parts are watched and its bounds are exact.
void PhysicsWorld::Impl::setCarrier(RigidBody::Body& b, bool carrier) {
    if (b.carrier == carrier) return;
    b.carrier = carrier;
    b.compound.carrier = carrier;
    for (Collider::Body* child : b.children)
        carried[child->slot] = carrier;
    if (carrier) {
        for (Collider::Body* child : b.children)
            unwatch(*child);
        fitCarrierBounds(b);
        b.partsEpoch = 0;
        return;
    }
    // Its parts where they are now, before Bullet simulates it; its bounds go back to Bullet.
    settlePose(b);
    placeCarried(b);
    unindexCarrier(b);
    b.carried.release();
    b.compound.bounds.clear();
    b.centresChanged();
    b.compound.recalculateLocalAabb();
    for (Collider::Body* child : b.children) {
        watch(*child);
        markMoved(*child);
    }
}

void PhysicsWorld::Impl::addBody(RigidBody& rb) {
    auto& slot = handle(rb);
    if (slot) return;
    slot = std::make_unique<RigidBody::Body>(rb, *this);
    RigidBody::Body& b = *slot;
    b.layer = rb.object().layer();
    const Transform& t = rb.transform();
    b.pose = {t.position(), t.rotation(), Vec3::one()};
    b.poseEpoch = Transform::poseEpoch();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &b.compound);
    if (b.pose.finite())
        info.m_startWorldTransform = btTransform(toBt(b.pose.rotation), toBt(b.pose.position));
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(static_cast<WorldEntry*>(&b));
    applySettings(b, true);

    // Colliders already in the world that this body now carries.
    for (Collider* c : rb.object().getComponentsInChildren<Collider>()) {
        Collider::Body* cb = handle(*c).get();
        if (!cb || cb->trigger || nearestRigidBody(*c) != &rb) continue;
        detach(*cb);
        attach(*cb, b);
    }
    world.addRigidBody(b.body.get(), PairFilter::groupOf(b.kinematic),
                       btBroadphaseProxy::AllFilter);
    b.registered = true;
    if (b.kinematic) {
        b.body->forceActivationState(ISLAND_SLEEPING);
        updateBounds(b);
    }
    Vec3& v = restingVelocity(rb);
    if (!b.kinematic && v != Vec3::zero()) b.body->setLinearVelocity(toBt(v));
    v = Vec3::zero();
    bodies.push_back(&b);
    ColliderWatch& w = watchOf(b.transform);
    w.body = &b;
    b.watch = &w;
    b.movedAt = moveStamp();
}

void PhysicsWorld::Impl::removeBody(RigidBody& rb) {
    auto& slot = handle(rb);
    if (!slot) return;
    RigidBody::Body& b = *slot;
    restingVelocity(rb) = b.kinematic ? Vec3::zero() : fromBt(b.body->getLinearVelocity());
    world.removeRigidBody(b.body.get());
    unindexCarrier(b);
    b.registered = false;
    b.parked = false;
    std::erase(bodies, &b);
    std::erase(dynamics, &b);
    std::erase(movedBodies, &b);
    if (ColliderWatch* w = std::exchange(b.watch, nullptr)) {
        w->body = nullptr;
        dropWatchIfEmpty(*w);
    }
    // Its colliders stay behind as static ones, unless they are going away with it.
    std::vector<Collider::Body*> carried = b.children;
    for (Collider::Body* cb : carried)
        detach(*cb);
    // Detaching its parts made a carrier's bounds due again.
    std::erase(carriersDue, &b);
    b.carried.release();
    slot.reset();  // from here nearestRigidBody() no longer leads to it
    for (Collider::Body* cb : carried) {
        if (cb->collider.object().isPendingDestroy()) continue;
        place(*cb);
    }
}

void PhysicsWorld::Impl::refreshPairs(btCollisionObject& object) {
    if (!object.getBroadphaseHandle()) return;
    world.refreshBroadphaseProxy(&object);
    // The new proxy has the shape's bounds: a carrier's are the index's.
    if (RigidBody::Body* carrier = carrierOf(entryOf(&object))) unpark(*carrier);
}

}  // namespace sl
