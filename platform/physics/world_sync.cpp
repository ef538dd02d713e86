// Transforms to Bullet before steps and queries, and dynamic bodies back to their transforms.
//
// Every collider's transform is watched, but a carrier's parts: a change of it or of an
// ancestor marks the colliders on it moved, and a sync looks at the marked ones only, in the
// order of the collider list (so that Bullet sees the same updates in the same order whatever
// marked them). A static collider sleeps in Bullet and gets its bounds refreshed here when it
// moves. The transforms' versions tell whether a pose can have changed since it was last
// read, so a marked collider whose own transforms were left alone costs a few compares, not a
// pose. A collider's shape, centre, trigger flag and layer are plain fields with no notice:
// those are compared before every fixed step and before the first query of a frame pass.
// Bodies are watched too: a sync reads the poses of those that moved, and the settings of
// every one before a step. A carrier's parts are placed when something reaches the carrier
// (placeCarried); its bounds are made again when a transform on its parts' way moved
// (syncCarriersDue).

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/core/object.h"
#include "platform/physics/world_local.h"

namespace sl {
namespace {

// A sync of an entry reaches into its component and transform, wherever they are in memory:
// those of the entries a few places on are fetched while this one is looked at.
constexpr std::size_t kAhead = 4;

template <class Entry>
void fetchAhead(const std::vector<Entry*>& entries, std::size_t i) {
    if (i + 2 * kAhead < entries.size()) __builtin_prefetch(entries[i + 2 * kAhead]);
    if (i + kAhead >= entries.size()) return;
    const Entry& next = *entries[i + kAhead];
    if constexpr (requires { next.collider; }) {
        __builtin_prefetch(&next.transform);
        __builtin_prefetch(&next.collider);
    } else {
        __builtin_prefetch(&next.rigidBody);  // a body's settings
    }
}

}  // namespace

Pose PhysicsWorld::Impl::currentPose(const Collider::Body& b, Vec3& ownerScale) const {
    if (!b.owner) {
        return changedSince(b.transform, b.poseEpoch) ? worldPose(b.transform) : b.pose;
    }
    // Attached: the transforms up to the body's object, and that object's world scale.
    const Transform& bodyObject = b.owner->transform;
    ownerScale = bodyObject.lossyScale();
    if (!changedSince(b.transform, b.poseEpoch, &bodyObject) && ownerScale == b.ownerScale)
        return b.pose;
    return relativePose(b.transform, bodyObject);
}

bool PhysicsWorld::Impl::syncCollider(Collider::Body& b) {
    Collider& c = b.collider;
    if (c.isTrigger != b.trigger) {
        flipped.push_back(&c);
        return false;
    }
    if (!b.alone && !b.owner) return false;  // leaving with its body's object
    const std::uint64_t now = Transform::poseEpoch();
    const int layer = b.object.layer();
    const ColliderShape key = c.shape();
    Vec3 ownerScale = b.ownerScale;
    const Pose pose = currentPose(b, ownerScale);
    const bool moved = pose != b.pose || c.center != b.center;
    const bool reshaped = key != b.shapeKey || pose.scale != b.pose.scale;
    const bool relayered = layer != b.layer;
    // Found unchanged: good until a transform it is read from changes. A pose that is not a
    // number never equals the last one, so it is read again next time.
    if (!moved && !reshaped && !relayered) {
        b.poseEpoch = now;
        b.ownerScale = ownerScale;
        return false;
    }
    if (!pose.finite()) {
        logOnce(b.reportedBadPose, "physics: " + c.object().path() +
                                       " has a position, rotation or scale that is not a number");
        return false;
    }
    b.pose = pose;
    b.poseEpoch = now;
    b.ownerScale = ownerScale;
    b.center = c.center;
    b.shapeKey = key;
    if (relayered) {
        b.layer = layer;
        b.rayLayers = layerBit(layer);
    }
    if (b.owner) {
        if (relayered) {
            b.owner->rayLayers = 0;
            for (Collider::Body* child : b.owner->children)
                b.owner->rayLayers |= layerBit(child->layer);
        }
        updateAttached(b, reshaped);
    } else {
        updateAlone(b, reshaped, relayered);
    }
    b.movedAt = moveStamp();
    return true;
}

void PhysicsWorld::Impl::updateAlone(Collider::Body& b, bool reshaped, bool relayered) {
    btCollisionObject& object = *b.alone;
    std::unique_ptr<btCollisionShape> old;
    if (reshaped) {
        old = std::move(b.shape);
        rebuildShape(b);
        object.setCollisionShape(b.shape.get());
    }
    object.setWorldTransform(placement(b.pose, b.center));
    if (reshaped || relayered) {
        // New pairs for the new shape or layer; the old shape goes once no pair holds it.
        refreshPairs(object);
    } else {
        world.updateSingleAabb(&object);
    }
}

void PhysicsWorld::Impl::updateAttached(Collider::Body& b, bool reshaped) {
    RigidBody::Body& owner = *b.owner;
    if (reshaped) {
        detach(b);
        attach(b, owner);
        return;
    }
    // Bounds and mass once for all the parts that moved (see flushBodyShapes).
    owner.compound.updateChildTransform(b.childIndex, placement(b.pose, b.center), false);
    owner.partsBoxKnown = false;
    owner.shapeMoved = true;
    bodyShapesMoved = true;
}

// Settings and layer matter to steps and pairs, not to queries: the syncs before a step read
// them, and a query only whether a body it finds moved is kinematic still.
bool PhysicsWorld::Impl::syncBodySettings(RigidBody::Body& b) {
    RigidBody& rb = b.rigidBody;
    applySettings(b, false);
    const int layer = rb.object().layer();
    if (layer == b.layer) return false;
    b.layer = layer;
    refreshPairs(*b.body);
    b.movedAt = moveStamp();
    return true;
}

bool PhysicsWorld::Impl::syncBodyPose(RigidBody::Body& b) {
    const std::uint64_t now = Transform::poseEpoch();
    const Transform& t = b.transform;
    if (!changedSince(t, b.poseEpoch)) {
        b.poseEpoch = now;
        return false;
    }
    const Pose pose{t.position(), t.rotation(), Vec3::one()};
    if (pose == b.pose) {
        b.poseEpoch = now;
        return false;
    }
    if (!pose.finite()) {
        logOnce(b.reportedBadPose, "physics: " + b.rigidBody.object().path() +
                                       " has a position or rotation that is not a number");
        return false;
    }
    // A kinematic body follows its transform; a dynamic one was moved by the game (teleported)
    // and keeps its velocity. Which of the two it is now decides; the other settings wait for
    // the step.
    if (kindsMaySwitch() && b.rigidBody.isKinematic != b.kinematic) syncBodySettings(b);
    b.pose = pose;
    b.poseEpoch = now;
    const btQuaternion turn = toBt(pose.rotation);
    btTransform placed(turn, toBt(pose.position));
    // A parked carrier's Bullet body is looked at only when a query reaches it: it is given
    // its place then (settlePose), not at every step of a walking crowd.
    b.poseDue = b.carrier && b.parked;
    if (!b.poseDue) b.body->setWorldTransform(placed);
    if (!b.kinematic) {
        b.body->setInterpolationWorldTransform(placed);
        b.body->activate(true);
    }
    if (!b.carrier || b.driftedFrom(placed, turn)) updateBounds(b);
    b.movedAt = moveStamp();
    return true;
}

void PhysicsWorld::Impl::reregisterFlipped() {
    if (flipped.empty()) return;
    std::vector<Collider*> pending;
    pending.swap(flipped);
    for (Collider* c : pending) {
        removeCollider(*c);
        addCollider(*c);
    }
}

void PhysicsWorld::Impl::flushBodyShapes() {
    if (!bodyShapesMoved) return;
    bodyShapesMoved = false;
    for (RigidBody::Body* b : bodies) {
        if (!b->shapeMoved) continue;
        b->shapeMoved = false;
        b->compound.recalculateLocalAabb();
        bodyShapeChanged(*b);
    }
}

void PhysicsWorld::Impl::checkSettings() {
    constexpr std::uint64_t kAllCarried = 0x0101010101010101;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        // A carrier's parts are looked at when it is reached. They were registered together:
        // eight in a row are passed over at once.
        if (std::uint64_t eight = 0; (i & 7) == 0 && i + 8 <= carried.size()) {
            std::memcpy(&eight, &carried[i], sizeof eight);
            if (eight == kAllCarried) {
                i += 7;
                continue;
            }
        }
        if (carried[i]) continue;
        fetchAhead(colliders, i);
        const Collider::Body& b = *colliders[i];
        const Collider& c = b.collider;
        if (c.isTrigger != b.trigger || c.center != b.center || b.object.layer() != b.layer ||
            c.shape() != b.shapeKey) {
            markMoved(b);
        }
    }
}

void PhysicsWorld::Impl::syncMoved(LayerMask mask) {
    // A sync marks nothing new: one pass over the marks finds them all.
    moved.drain(mask, [&](std::size_t slot) {
        Collider::Body& b = *colliders[slot];
        if (b.watch) b.watch->transform.rearm();
        syncCollider(b);
        ++collidersSynced;
    });
}

// From the body down, each transform once (not once for every part below it), and only those
// that or whose parent changed since `seen` (0: all).
void PhysicsWorld::Impl::placeLinks(RigidBody::Body& b, std::uint64_t seen) {
    for (RigidBody::Body::Link& l : b.links) {
        const Transform& t = *l.transform;
        l.moved = seen == 0 || t.version() > seen || (l.parent >= 0 && b.links[l.parent].moved);
        if (!l.moved) continue;
        if (l.parent < 0) {
            l.pose = {t.localPosition(), t.localRotation(), t.localScale()};
            continue;
        }
        const Pose& up = b.links[l.parent].pose;
        l.pose = {up.position + up.rotation * scale(up.scale, t.localPosition()),
                  up.rotation * t.localRotation(), scale(up.scale, t.localScale())};
    }
}

void PhysicsWorld::Impl::placeCarried(RigidBody::Body& b) {
    const std::uint64_t now = Transform::poseEpoch();
    if (b.partsEpoch == now) return;        // nothing anywhere changed since they were placed
    if (b.carrierDue) fitCarrierBounds(b);  // links made from the hierarchy as it is now
    const std::uint64_t seen = b.partsEpoch;
    b.partsEpoch = now;
    placeLinks(b, seen);
    const Transform& bodyObject = b.transform;
    const Vec3 ownerScale = bodyObject.lossyScale();
    b.carriedScale = ownerScale;
    // The parts' settings are plain fields, read once a full sync like every collider's: a
    // crowd the player's aim sweeps over is placed again each frame as its joints turn.
    const bool settings = b.settingsRead != settingsEpoch;
    b.settingsRead = settingsEpoch;
    bool placed = false;
    bool relayered = false;
    bool due = false;
    // False for a part that leaves the body or has no pose: it has no ball.
    const auto placePart = [&](Collider::Body& part) {
        const Collider& c = part.collider;
        if (settings && c.isTrigger != part.trigger) {
            due = true;  // it leaves the body: the next sync takes it out
            return false;
        }
        if (const int layer = settings ? part.object.layer() : part.layer; layer != part.layer) {
            part.layer = layer;
            part.rayLayers = layerBit(layer);
            relayered = true;
        }
        const ColliderShape key = settings ? c.shape() : part.shapeKey;
        const Vec3 center = settings ? c.center : part.center;
        const RigidBody::Body::Link* link = part.link < 0 ? nullptr : &b.links[part.link];
        if (key == part.shapeKey && ownerScale == part.ownerScale && center == part.center &&
            (!link || !link->moved)) {
            part.poseEpoch = now;
            return true;
        }
        const Pose relative = link ? link->pose : Pose{};
        // Products of unit rotations: Bullet's matrices from them need no normalising.
        const Pose pose{scale(ownerScale, relative.position), relative.rotation,
                        scale(ownerScale, relative.scale)};
        if (!pose.finite()) {
            logOnce(part.reportedBadPose,
                    "physics: " + c.object().path() +
                        " has a position, rotation or scale that is not a number");
            return false;
        }
        const bool reshaped = key != part.shapeKey || pose.scale != part.pose.scale;
        part.poseEpoch = now;
        part.ownerScale = ownerScale;
        // A new size or centre may reach past the bounds: they are made again.
        due = due || reshaped || center != part.center;
        if (!reshaped && pose == part.pose && center == part.center) return true;
        part.pose = pose;
        part.center = center;
        if (reshaped) {
            part.shapeKey = key;
            retiredShapes.push_back(std::move(part.shape));
            rebuildShape(part);
            b.compound.replaceChildShape(part.childIndex, part.shape.get());
        }
        b.compound.updateChildTransform(part.childIndex, placement(pose, part.center), false);
        part.movedAt = moveStamp();
        placed = true;
        ++partsPlaced;
        return true;
    };
    b.balls.resize(b.children.size());
    b.ballsKnown = true;
    for (std::size_t k = 0; k < b.children.size(); ++k) {
        Collider::Body& part = *b.children[k];
        if (placePart(part)) {
            b.balls[k] = {part.center, part.pose.scale, part.reach, part.link};
        } else {
            b.ballsKnown = false;
        }
    }
    if (relayered) {
        b.rayLayers = 0;
        for (const Collider::Body* part : b.children)
            b.rayLayers |= layerBit(part->layer);
        due = true;  // in the index's group for its new layers
    }
    if (placed) b.movedAt = moveStamp();
    if (placed || !b.partsBoxKnown) b.boxParts();
    if (due) markCarrierDue(b);
}

void RigidBody::Body::boxParts() {
    partsBoxKnown = false;
    if (children.empty()) return;
    btVector3 lo, hi;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const btScalar reach = children[i]->reach;
        if (!(reach >= 0)) return;
        const btVector3& at = compound.getChildTransform(static_cast<int>(i)).getOrigin();
        const btVector3 round(reach, reach, reach);
        if (i == 0) {
            lo = at - round;
            hi = at + round;
        }
        lo.setMin(at - round);
        hi.setMax(at + round);
    }
    // Room for the rounding of the parts' own boxes, worked out another way.
    constexpr btScalar kRoom = 0.01f;
    partsCentre = (lo + hi) * btScalar(0.5);
    partsHalf = (hi - lo) * btScalar(0.5) + btVector3(kRoom, kRoom, kRoom);
    partsBoxKnown = true;
}

// The balls' centres are worked out as the placement and the exact ray test work out a placed
// part's, so a ball is met here exactly when it would be met once placed.
bool PhysicsWorld::Impl::partsMayMeet(RigidBody::Body& b, const btVector3& from,
                                      const btVector3& to) {
    const std::uint64_t now = Transform::poseEpoch();
    if (b.partsEpoch == now || b.carrierDue || !b.ballsKnown) return true;
    const Vec3 ownerScale = b.transform.lossyScale();
    if (ownerScale != b.carriedScale) return true;
    if (b.linksEpoch != now) {
        placeLinks(b, b.partsEpoch);
        b.linksEpoch = now;
    }
    const btTransform& at = b.body->getWorldTransform();
    for (const RigidBody::Body::Ball& ball : b.balls) {
        if (ball.reach < 0) continue;
        const Pose relative = ball.link < 0 ? Pose{} : b.links[ball.link].pose;
        const Pose pose{scale(ownerScale, relative.position), relative.rotation,
                        scale(ownerScale, relative.scale)};
        if (pose.scale != ball.scale) return true;  // a new shape, and a new reach
        if (segmentWithin(from, to, at * toBt(placedOrigin(pose, ball.center)), ball.reach))
            return true;
    }
    return false;
}

void PhysicsWorld::Impl::syncCarriersDue() {
    while (!carriersDue.empty()) {
        RigidBody::Body* b = carriersDue.back();
        carriersDue.pop_back();
        const bool refit = b->carrierDue;
        b->carrierDue = false;
        b->centresDue = false;
        if (refit) {
            // A part that became a trigger leaves the body: registered again on its own.
            for (Collider::Body* part : b->children) {
                if (part->collider.isTrigger != part->trigger) flipped.push_back(&part->collider);
            }
        }
        if (!b->carrier) continue;
        if (refit) {
            fitCarrierBounds(*b);
        } else {
            recentreCarrierBounds(*b);
        }
        bodyShapeChanged(*b);
    }
}

void PhysicsWorld::Impl::syncMovedBodies() {
    for (std::size_t i = 0; i < movedBodies.size(); ++i) {
        RigidBody::Body& b = *movedBodies[i];
        b.poseMarked = false;
        b.transform.rearm();  // its watch's
        syncBodyPose(b);
        // A new scale gives its parts new sizes and reach: placed now, bounds and all.
        if (b.carrier && b.transform.lossyScale() != b.carriedScale) placeCarried(b);
    }
    movedBodies.clear();
}

void PhysicsWorld::Impl::syncAll() {
    ++settingsEpoch;
    if (inStep) {
        retiredShapes.clear();
        // Settings matter to the step: every body's are read, but a parked carrier's only
        // when it stops being kinematic; the rest are read when it joins the world (unpark).
        // Which bodies are kinematic is looked at only when some body's flag was set since.
        const bool kinds = kindsMaySwitch();
        kindsSeen = watchedFlagAssignments;
        for (std::size_t i = 0; i < bodies.size(); ++i) {
            fetchAhead(bodies, i);
            RigidBody::Body& b = *bodies[i];
            if (b.parked && (!kinds || b.rigidBody.isKinematic == b.kinematic)) continue;
            syncBodySettings(b);
        }
    }
    syncMovedBodies();
    syncCarriersDue();
    checkSettings();
    syncMoved(kAllLayers);
    flushBodyShapes();
    reregisterFlipped();
}

void PhysicsWorld::Impl::syncForQuery(LayerMask mask) {
    const std::int64_t frame = engine.clock().frameCount;
    const Engine::Pass pass = engine.pass();
    if (!synced || frame != syncedFrame || pass != syncedPass) {
        syncAll();
        synced = true;
        syncedFrame = frame;
        syncedPass = pass;
        return;
    }
    syncMovedBodies();
    syncCarriersDue();
    syncMoved(mask);
    flushBodyShapes();
    reregisterFlipped();
}

void PhysicsWorld::Impl::writeBack() {
    for (RigidBody::Body* b : bodies) {
        if (b->kinematic || !b->body->isActive()) continue;
        const btTransform& placed = b->body->getWorldTransform();
        Transform& t = b->rigidBody.transform();
        t.setPosition(fromBt(placed.getOrigin()));
        t.setRotation(fromBt(placed.getRotation()));
        // What the transform reads back, so that the next sync sees no teleport.
        b->pose = {t.position(), t.rotation(), Vec3::one()};
        b->poseEpoch = Transform::poseEpoch();
        b->movedAt = moveStamp();
    }
}

}  // namespace sl
