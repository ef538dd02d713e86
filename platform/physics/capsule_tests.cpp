#include "platform/physics/capsule_tests.h"

#include <cmath>

#include "platform/physics/ray_tests.h"

namespace sl {
namespace {

// The box the capsule's centre must stay a radius away from: taller by the half segment.
btVector3 grown(const btVector3& halfExtents, btScalar halfSegment) {
    return {halfExtents.x(), halfExtents.y() + halfSegment, halfExtents.z()};
}

btVector3 closestIn(const btVector3& p, const btVector3& half) {
    return {btClamped(p.x(), -half.x(), half.x()), btClamped(p.y(), -half.y(), half.y()),
            btClamped(p.z(), -half.z(), half.z())};
}

// Inside the box: the face nearest the point, and how far in it is from it.
btVector3 nearestFace(const btVector3& p, const btVector3& half, btScalar& inside) {
    int axis = 0;
    inside = half[0] - std::abs(p[0]);
    for (int i = 1; i < 3; ++i) {
        if (half[i] - std::abs(p[i]) < inside) {
            inside = half[i] - std::abs(p[i]);
            axis = i;
        }
    }
    btVector3 n(0, 0, 0);
    n[axis] = p[axis] < 0 ? btScalar(-1) : btScalar(1);
    return n;
}

// A ball swept against a box with rounded edges (the box grown by the ball's radius): the
// first entry into any of its pieces, three slabs and twelve edges with their corners.
bool sweepBallRoundedBox(const btVector3& from, const btVector3& delta, btScalar radius,
                         const btVector3& half, btScalar& fraction, btVector3& normal) {
    // Most sweeps pass the box by: one that misses the box grown square by the radius misses
    // the rounded one inside it.
    const btVector3 grownSquare = half + btVector3(radius, radius, radius);
    const bool insideSquare = std::abs(from.x()) <= grownSquare.x() &&
                              std::abs(from.y()) <= grownSquare.y() &&
                              std::abs(from.z()) <= grownSquare.z();
    btScalar entry;
    btVector3 face;
    if (!insideSquare) {
        if (!rayBox(from, delta, grownSquare, entry, face)) return false;
        // Entering through a face of the square box off its edges' rounding is entering the
        // rounded box there, and the first entry: the commonest hit, a wall or the ground.
        const btVector3 at = from + delta * entry;
        int outside = 0;
        for (int i = 0; i < 3; ++i)
            outside += std::abs(at[i]) > half[i];
        if (outside <= 1) {
            fraction = entry;
            normal = face;
            return true;
        }
    }
    bool hit = false;
    btScalar best = 2;
    for (int k = 0; k < 3; ++k) {
        btVector3 slab = half;
        slab[k] += radius;
        btScalar t;
        btVector3 n;
        if (rayBox(from, delta, slab, t, n) && t < best) {
            hit = true;
            best = t;
            normal = n;
        }
    }
    // An edge along axis k is a capsule about it: turned so that k is rayCapsule's vertical.
    for (int k = 0; k < 3; ++k) {
        const int i = (k + 1) % 3, j = (k + 2) % 3;
        auto turned = [&](const btVector3& v) { return btVector3(v[i], v[k], v[j]); };
        for (btScalar si : {btScalar(-1), btScalar(1)}) {
            for (btScalar sj : {btScalar(-1), btScalar(1)}) {
                btVector3 centre(0, 0, 0);
                centre[i] = si * half[i];
                centre[j] = sj * half[j];
                btScalar t;
                btVector3 n;
                if (!rayCapsule(turned(from - centre), turned(delta), radius, half[k], t, n) ||
                    t >= best)
                    continue;
                hit = true;
                best = t;
                normal[i] = n.x();
                normal[k] = n.y();
                normal[j] = n.z();
            }
        }
    }
    if (hit) fraction = best;
    return hit;
}

}  // namespace

bool uprightBox(const btTransform& placed) {
    return std::abs(placed.getBasis()[1][1] - btScalar(1)) < btScalar(1e-6);
}

bool sweepCapsuleBox(const btVector3& from, const btVector3& delta, btScalar radius,
                     btScalar halfSegment, const btVector3& halfExtents, btScalar& fraction,
                     btVector3& normal, btVector3& point) {
    const btVector3 half = grown(halfExtents, halfSegment);
    btVector3 near = closestIn(from, half);
    const btVector3 off = from - near;
    if (off.length2() <= radius * radius) {
        btScalar inside = 0;
        normal =
            off.length2() > btScalar(1e-12) ? off.normalized() : nearestFace(from, half, inside);
        fraction = 0;
    } else {
        if (!sweepBallRoundedBox(from, delta, radius, half, fraction, normal)) return false;
        near = closestIn(from + delta * fraction - normal * radius, half);
    }
    // On the box itself, not on the taller one.
    near.setY(btClamped(near.y(), -halfExtents.y(), halfExtents.y()));
    point = near;
    return true;
}

bool capsuleBoxDepth(const btVector3& centre, btScalar radius, btScalar halfSegment,
                     const btVector3& halfExtents, btScalar& depth, btVector3& push) {
    const btVector3 half = grown(halfExtents, halfSegment);
    const btVector3 off = centre - closestIn(centre, half);
    const btScalar distance2 = off.length2();
    if (distance2 >= radius * radius) return false;
    if (distance2 > btScalar(1e-12)) {
        const btScalar distance = std::sqrt(distance2);
        depth = radius - distance;
        push = off / distance;
        return true;
    }
    btScalar inside = 0;
    push = nearestFace(centre, half, inside);
    depth = radius + inside;
    return true;
}

}  // namespace sl
