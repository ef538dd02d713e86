#pragma once

// Inside the physics module only: exact tests of an upright capsule (the player's and the
// enemies' bodies) against a box that is turned about the vertical only, as the level's walls,
// floors, stalls and crates are. Bullet's general convex cast and contact test cost tens of
// times more, and a crowd's moves make thousands of them a second.
//
// Both work in the box's own space, where the capsule stays upright: a capsule of radius r
// whose segment reaches h above and below its centre meets the box where a ball of radius r
// at its centre meets the box made taller by h above and below.

#include "platform/physics/world_local.h"

namespace sl {

// Whether a box is turned about the vertical only (or not at all).
bool uprightBox(const btTransform& placed);

// The capsule at `from` swept along `delta` (its whole length). On a hit, `fraction` is where
// along delta it first touches the box, `normal` the box's outward normal there and `point`
// where on the box. A capsule that already touches or overlaps the box hits it at 0, with the
// normal of the shortest way out.
bool sweepCapsuleBox(const btVector3& from, const btVector3& delta, btScalar radius,
                     btScalar halfSegment, const btVector3& halfExtents, btScalar& fraction,
                     btVector3& normal, btVector3& point);

// How deep the capsule at `centre` is inside the box, and the way out (a unit vector); false
// when they do not overlap.
bool capsuleBoxDepth(const btVector3& centre, btScalar radius, btScalar halfSegment,
                     const btVector3& halfExtents, btScalar& depth, btVector3& push);

}  // namespace sl
