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

// A capsule turned any way (a ball when its half segment is 0): its centre, the unit axis of its
// segment, how far the segment reaches each side of the centre, and its radius.
struct CapsuleProbe {
    btVector3 centre;
    btVector3 axis;
    btScalar halfSegment = 0;
    btScalar radius = 0;
};

// How far a capsule is from a shape (below 0: how deep inside it), the way out (the shape's
// surface normal towards the capsule) and the shape's point nearest the capsule.
struct ProbeGap {
    btScalar gap = 0;
    btVector3 way;
    btVector3 point;
};

// Where along a sweep a capsule first touches a shape (the fraction of its move), the shape's
// normal there (towards the capsule) and the point it touches.
struct ProbeHit {
    btScalar fraction = 0;
    btVector3 normal;
    btVector3 point;
};

// The same questions for a capsule and a box turned any way (a figure's limbs), both in the
// box's own space, and for a capsule and a ball (a head). A sweep that starts touching meets at
// once when it moves into the shape and not at all when it moves away; otherwise it stops
// within a tenth of a millimetre of the touch, never past it.
ProbeGap capsuleTurnedBoxGap(const CapsuleProbe& capsule, const btVector3& halfExtents);
bool sweepCapsuleTurnedBox(const CapsuleProbe& capsule, const btVector3& delta,
                           const btVector3& halfExtents, ProbeHit& hit);
ProbeGap capsuleBallGap(const CapsuleProbe& capsule, const btVector3& centre, btScalar radius);
bool sweepCapsuleBall(const CapsuleProbe& capsule, const btVector3& delta, const btVector3& centre,
                      btScalar radius, ProbeHit& hit);

}  // namespace sl
