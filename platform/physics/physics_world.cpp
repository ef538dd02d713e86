#include "platform/physics/physics_world.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/physics/world_local.h"

namespace sl {
namespace {

// A carrier's parts are placed before anything touches them. A carrier sleeps in Bullet:
// one that moved in this step wakes what it meets, so that it pushes a body come to rest.
void placeIfCarrier(btCollisionObject& o, btCollisionObject& other) {
    RigidBody::Body* carrier = carrierOf(entryOf(&o));
    if (!carrier) return;
    carrier->world.placeCarried(*carrier);
    if (carrier->movedAt >= carrier->world.step && !other.isStaticOrKinematicObject())
        other.activate();
}

// Pairs with a trigger are left to the trigger reports: no contact manifolds for them.
void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!a->hasContactResponse() || !b->hasContactResponse()) return;
    placeIfCarrier(*a, *b);
    placeIfCarrier(*b, *a);
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

bool validLayer(int layer) {
    return layer >= 0 && layer < 32;
}

}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    // The commonest pair in a crowd: two standing or walking enemies, or one and a wall.
    if (a->m_collisionFilterGroup & b->m_collisionFilterGroup & kUnmoved) return false;
    const WorldEntry* ea = entryOf(static_cast<btCollisionObject*>(a->m_clientObject));
    const WorldEntry* eb = entryOf(static_cast<btCollisionObject*>(b->m_clientObject));
    if (!ea || !eb) return true;
    if (ea->trigger && eb->trigger) return false;
    if (!ea->trigger && !eb->trigger && !ea->dynamic && !eb->dynamic) return false;
    return world.layersCollide(ea->layer, eb->layer);
}

PhysicsWorld::Impl::Impl(Engine& e)
    : engine(e),
      pairFilter(*this),
      dispatcher(&configuration),
      world(&dispatcher, &broadphase, &solver, &configuration) {
    layerMatrix.fill(kAllLayers);
    btOverlappingPairCache* pairs = broadphase.getOverlappingPairCache();
    pairs->setOverlapFilterCallback(&pairFilter);
    pairs->setInternalGhostPairCallback(&ghostPairs);
    dispatcher.setNearCallback(&nearCallback);
    // Sleeping static colliders keep their bounds until a sync finds them moved.
    world.setForceUpdateAllAabbs(false);
    // Moved objects meet the others once a step, tree against tree, not at every move.
    broadphase.m_deferedcollide = true;
    world.setGravity(btVector3(0, -9.81f, 0));
}

PhysicsWorld::Impl::~Impl() {
    for (auto& [transform, watch] : watches)
        watch->transform.setWatcher(nullptr);
    // Bullet wants every object out of the world before it goes.
    for (RigidBody::Body* b : bodies) {
        world.removeRigidBody(b->body.get());
        b->carried.release();
    }
    for (Collider::Body* c : colliders) {
        if (c->alone) world.removeCollisionObject(c->alone.get());
    }
    std::vector<Collider::Body*> leftColliders = colliders;
    std::vector<RigidBody::Body*> leftBodies = bodies;
    for (Collider::Body* c : leftColliders)
        handle(c->collider).reset();
    for (RigidBody::Body* b : leftBodies)
        handle(b->rigidBody).reset();
}

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), impl_(std::make_unique<Impl>(engine)) {}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld& PhysicsWorld::of(Engine& engine) {
    return engine.service<PhysicsWorld>();
}

PhysicsWorld& PhysicsWorld::current() {
    return of(Engine::require());
}

Vec3 PhysicsWorld::gravity() const {
    return fromBt(impl_->world.getGravity());
}

void PhysicsWorld::setGravity(Vec3 g) {
    if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) {
        Log::error("physics: setGravity needs finite numbers; gravity stays as it was");
        return;
    }
    impl_->world.setGravity(toBt(g));
    // Bullet only hands the new gravity to awake bodies: wake them all.
    for (RigidBody::Body* b : impl_->bodies) {
        if (b->kinematic || !b->useGravity) continue;
        b->body->setGravity(toBt(g));
        b->body->activate(true);
    }
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    if (!validLayer(a) || !validLayer(b)) {
        Log::error("physics: setLayerCollision(" + std::to_string(a) + ", " + std::to_string(b) +
                   "): layers are 0..31; nothing changed");
        return;
    }
    Impl& w = *impl_;
    if (w.layersCollide(a, b) == collide) return;
    auto set = [&](int row, int column) {
        w.layerMatrix[row] = collide ? w.layerMatrix[row] | layerBit(column)
                                     : w.layerMatrix[row] & ~layerBit(column);
    };
    set(a, b);
    set(b, a);
    // Pairs are made when objects meet: objects of the two layers meet again under the new
    // rule, and every trigger looks at its contents afresh.
    for (Collider::Body* c : w.colliders) {
        if (c->alone && (c->layer == a || c->layer == b)) w.refreshPairs(*c->alone);
        c->movedAt = w.moveStamp();
    }
    for (RigidBody::Body* body : w.bodies) {
        if (body->layer == a || body->layer == b) w.refreshPairs(*body->body);
        body->movedAt = w.moveStamp();
    }
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    if (!validLayer(a) || !validLayer(b)) {
        impl_->logOnce(impl_->reportedBadLayer, "physics: layersCollide(" + std::to_string(a) +
                                                    ", " + std::to_string(b) +
                                                    "): layers are 0..31");
        return false;
    }
    return impl_->layersCollide(a, b);
}

void PhysicsWorld::fixedStep(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    Impl& w = *impl_;
    ++w.step;
    w.inStep = true;
    w.syncAll();
    w.unparkForStep();
    w.world.stepSimulation(dt, 0);
    w.writeBack();
    w.updateTriggers();
    w.inStep = false;
    // Fixed ticks of a next step and the frame ticks move things: the next query syncs all.
    w.synced = false;
    w.deliverTriggerReports();
}

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

namespace Physics {

bool raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask) {
    return PhysicsWorld::current().raycast(origin, direction, hit, maxDistance, mask);
}

std::vector<RaycastHit> raycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask) {
    return PhysicsWorld::current().raycastAll(origin, direction, maxDistance, mask);
}

}  // namespace Physics

}  // namespace sl
