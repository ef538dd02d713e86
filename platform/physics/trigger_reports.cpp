// Trigger volumes: after each fixed step, which colliders entered and left each trigger.
//
// A trigger is a ghost object; Bullet keeps the list of objects whose bounds touch it. A pair
// where neither side moved since the last step keeps its last answer; the others get an exact
// contact test. Reports go out in trigger registration order, then by the other collider's
// registration order (exits before enters), to the trigger's object and to the other object.

#include <algorithm>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "platform/core/object.h"
#include "platform/physics/world_local.h"

namespace sl {
namespace {

bool byOrder(const Collider::Body* a, const Collider::Body* b) {
    return a->order < b->order;
}

bool contains(const std::vector<Collider::Body*>& sorted, const Collider::Body* b) {
    return std::binary_search(sorted.begin(), sorted.end(), b, byOrder);
}

bool boundsMeet(const btCollisionObject& a, const btCollisionObject& b) {
    const btBroadphaseProxy* pa = a.getBroadphaseHandle();
    const btBroadphaseProxy* pb = b.getBroadphaseHandle();
    return TestAabbAgainstAabb2(pa->m_aabbMin, pa->m_aabbMax, pb->m_aabbMin, pb->m_aabbMax);
}

// Whether two convex shapes overlap. GJK on the shapes without their margins says inside or
// how far apart; no penetration depth is needed, so no EPA.
bool overlaps(const btCollisionShape& a, const btTransform& ta, const btCollisionShape& b,
              const btTransform& tb) {
    const auto& ca = static_cast<const btConvexShape&>(a);
    const auto& cb = static_cast<const btConvexShape&>(b);
    btGjkEpaSolver2::sResults result;
    if (btGjkEpaSolver2::Distance(&ca, ta, &cb, tb, tb.getOrigin() - ta.getOrigin(), result))
        return result.distance < ca.getMargin() + cb.getMargin();
    return result.status == btGjkEpaSolver2::sResults::Penetrating;
}

}  // namespace

void PhysicsWorld::Impl::updateTriggers() {
    for (Collider::Body* t : triggers)
        updateTrigger(*t);
}

void PhysicsWorld::Impl::updateTrigger(Collider::Body& t) {
    auto& ghost = static_cast<btGhostObject&>(*t.alone);
    const bool triggerMoved = t.movedAt >= step;
    RigidBody* host = t.host.get();
    auto admits = [&](Collider::Body* c) {
        if (!c || &c->object == &t.object) return false;
        if (host && c->owner && &c->owner->rigidBody == host) return false;
        return layersCollide(t.layer, c->layer);
    };

    scratch.clear();
    const btCollisionShape& shape = *t.shape;
    const btTransform& placed = ghost.getWorldTransform();
    for (int i = 0; i < ghost.getNumOverlappingObjects(); ++i) {
        const btCollisionObject& object = *ghost.getOverlappingObject(i);
        WorldEntry* entry = entryOf(&object);
        if (!entry || entry->trigger) continue;
        RigidBody::Body* body = entry->asBody();
        if (body && body->carrier) placeCarried(*body);  // stamps it moved when a part moved
        if (!triggerMoved && entry->movedAt < step) {
            // Nothing moved: what was inside stays inside.
            if (body) {
                for (Collider::Body* c : body->children)
                    if (contains(t.inside, c)) scratch.push_back(c);
            } else if (auto* c = static_cast<Collider::Body*>(entry); contains(t.inside, c)) {
                scratch.push_back(c);
            }
            continue;
        }
        if (!boundsMeet(ghost, object)) continue;  // a pair Bullet has not cleaned up yet
        if (!body) {
            auto* c = static_cast<Collider::Body*>(entry);
            if (admits(c) &&
                overlaps(shape, placed, *object.getCollisionShape(), object.getWorldTransform()))
                scratch.push_back(c);
            continue;
        }
        for (int child = 0; child < body->compound.getNumChildShapes(); ++child) {
            Collider::Body* c = body->children[child];
            if (admits(c) &&
                overlaps(shape, placed, *body->compound.getChildShape(child),
                         object.getWorldTransform() * body->compound.getChildTransform(child)))
                scratch.push_back(c);
        }
    }
    std::sort(scratch.begin(), scratch.end(), byOrder);
    scratch.erase(std::unique(scratch.begin(), scratch.end()), scratch.end());

    for (Collider::Body* c : t.inside)
        if (!contains(scratch, c)) reports.push_back({&t.collider, &c->collider, false});
    for (Collider::Body* c : scratch)
        if (!contains(t.inside, c)) reports.push_back({&t.collider, &c->collider, true});
    t.inside.swap(scratch);
}

void PhysicsWorld::Impl::deliverTriggerReports() {
    std::vector<TriggerReport> pending;
    pending.swap(reports);
    // A report whose trigger or collider left the world during earlier reports is dropped.
    auto bothInWorld = [](const TriggerReport& r) {
        Collider* t = r.trigger.get();
        Collider* o = r.other.get();
        return t && o && t->body() && o->body();
    };
    for (const TriggerReport& r : pending) {
        if (!bothInWorld(r)) continue;
        engine.deliverTrigger(r.trigger->object(), r.other->object(), r.enter);
        if (!bothInWorld(r)) continue;
        engine.deliverTrigger(r.other->object(), r.trigger->object(), r.enter);
    }
}

void PhysicsWorld::Impl::forgetInTriggers(Collider::Body& b) {
    if (b.trigger) {
        std::erase(triggers, &b);
        b.inside.clear();
        return;
    }
    for (Collider::Body* t : triggers) {
        auto it = std::lower_bound(t->inside.begin(), t->inside.end(), &b, byOrder);
        if (it != t->inside.end() && *it == &b) t->inside.erase(it);
    }
}

}  // namespace sl
