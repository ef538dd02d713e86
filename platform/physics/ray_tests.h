#pragma once

// Inside the physics module only: exact ray tests against the shapes colliders are made of.
// Bullet's general convex cast costs several times more, and rays are the query the game
// makes most (weapons, the enemies' eyes).

#include "platform/physics/query_filter.h"

namespace sl {

// A ray from `from` along `delta` (its whole length) in the shape's own space. On a hit,
// `fraction` is where along delta it enters and `normal` the surface normal there. A ray
// that starts inside the shape does not hit it.
bool rayBox(const btVector3& from, const btVector3& delta, const btVector3& halfExtents,
            btScalar& fraction, btVector3& normal);
bool raySphere(const btVector3& from, const btVector3& delta, btScalar radius, btScalar& fraction,
               btVector3& normal);
// Upright capsule: its segment runs from -halfHeight to +halfHeight on Y.
bool rayCapsule(const btVector3& from, const btVector3& delta, btScalar radius, btScalar halfHeight,
                btScalar& fraction, btVector3& normal);

// Walks the broadphase along a ray like btCollisionWorld::rayTest, in the same order, then
// the carrier index's groups on the filter's layers, and tests boxes, spheres and capsules
// exactly; other shapes go to Bullet. A nearest-only walk opens the boxes of both nearest
// first instead, and stops at the first that begins past the nearest hit.
void rayTestExact(PhysicsWorld::Impl& impl, const QueryFilter& filter, const btVector3& from,
                  const btVector3& to, btCollisionWorld::RayResultCallback& result,
                  bool nearestOnly = false);

}  // namespace sl
