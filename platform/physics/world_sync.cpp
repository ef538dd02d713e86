// Transforms to Bullet before steps and queries, and dynamic bodies back to their transforms.
//
// There is no notice when a transform moves, so a sync compares every collider with the pose
// it was last placed at and touches only those that moved: a static collider sleeps in Bullet
// and gets its bounds refreshed here when it moves. A full sync runs before every fixed step
// and once per frame pass before a query; between those, a query checks only the restless
// colliders (new ones and those that moved lately) and the bodies.

#include <algorithm>

#include "platform/core/object.h"
#include "platform/physics/world_local.h"

namespace sl {

bool PhysicsWorld::Impl::syncCollider(Collider::Body& b) {
    Collider& c = b.collider;
    if (c.isTrigger != b.trigger) {
        flipped.push_back(&c);
        return false;
    }
    if (!b.alone && !b.owner) return false;  // leaving with its body's object
    const int layer = b.object.layer();
    const ColliderShape key = c.shape();
    const Pose pose = b.owner ? relativePose(b.transform, b.owner->rigidBody.transform())
                              : worldPose(b.transform);
    const bool moved = pose != b.pose || c.center != b.center;
    const bool reshaped = key != b.shapeKey || pose.scale != b.pose.scale;
    const bool relayered = layer != b.layer;
    if (!moved && !reshaped && !relayered) return false;
    if (!pose.finite()) {
        logOnce(b.reportedBadPose, "physics: " + c.object().path() +
                                       " has a position, rotation or scale that is not a number");
        return false;
    }
    b.pose = pose;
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
    owner.shapeMoved = true;
}

bool PhysicsWorld::Impl::syncBody(RigidBody::Body& b) {
    RigidBody& rb = b.rigidBody;
    applySettings(b, false);
    bool changed = false;
    if (int layer = rb.object().layer(); layer != b.layer) {
        b.layer = layer;
        refreshPairs(*b.body);
        b.movedAt = moveStamp();
        changed = true;
    }
    const Transform& t = rb.transform();
    const Pose pose{t.position(), t.rotation(), Vec3::one()};
    if (pose == b.pose) return changed;
    if (!pose.finite()) {
        logOnce(b.reportedBadPose, "physics: " + rb.object().path() +
                                       " has a position or rotation that is not a number");
        return changed;
    }
    // A kinematic body follows its transform; a dynamic one was moved by the game (teleported)
    // and keeps its velocity.
    b.pose = pose;
    btTransform placed(toBt(pose.rotation), toBt(pose.position));
    b.body->setWorldTransform(placed);
    if (!b.kinematic) {
        b.body->setInterpolationWorldTransform(placed);
        b.body->activate(true);
    }
    world.updateSingleAabb(b.body.get());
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
    for (RigidBody::Body* b : bodies) {
        if (!b->shapeMoved) continue;
        b->shapeMoved = false;
        b->compound.recalculateLocalAabb();
        bodyShapeChanged(*b);
    }
}

void PhysicsWorld::Impl::syncAll() {
    for (RigidBody::Body* b : bodies)
        syncBody(*b);
    for (Collider::Body* b : colliders) {
        if (syncCollider(*b)) {
            b->quietSyncs = 0;
            if (!b->restless) {
                b->restless = true;
                restless.push_back(b);
            }
        } else if (b->restless && ++b->quietSyncs >= kRestlessSyncs) {
            b->restless = false;
        }
    }
    std::erase_if(restless, [](const Collider::Body* b) { return !b->restless; });
    flushBodyShapes();
    reregisterFlipped();
}

void PhysicsWorld::Impl::syncForQuery() {
    const std::int64_t frame = engine.clock().frameCount;
    const Engine::Pass pass = engine.pass();
    if (!synced || frame != syncedFrame || pass != syncedPass) {
        syncAll();
        synced = true;
        syncedFrame = frame;
        syncedPass = pass;
        return;
    }
    for (RigidBody::Body* b : bodies)
        syncBody(*b);
    for (std::size_t i = 0; i < restless.size(); ++i)
        syncCollider(*restless[i]);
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
        b->movedAt = moveStamp();
    }
}

}  // namespace sl
