#include "platform/physics/capsule_tests.h"

#include <algorithm>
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

// Closer than this, a segment and a shape count as meeting: no direction between them is sure.
constexpr btScalar kApart = 1e-6f;
// A sweep stops this near the touch.
constexpr btScalar kTouch = 1e-4f;
// Steps of a sweep's advance before it stops where it is, short of the touch.
constexpr int kMaxAdvances = 16;

struct Segment {
    btVector3 start;
    btVector3 along;  // from one end to the other
};

Segment segmentOf(const CapsuleProbe& capsule, const btVector3& centre) {
    return {centre - capsule.axis * capsule.halfSegment, capsule.axis * (2 * capsule.halfSegment)};
}

// Where along the segment (0 to 1) it comes nearest a box about the origin. The squared distance
// is convex along the segment and quadratic between the places where the segment crosses a
// face's plane, so its slope is linear there: the nearest place is where the slope, walked
// through those crossings in order, turns from falling to rising.
btScalar nearestAlong(const Segment& seg, const btVector3& half) {
    const btVector3& a = seg.start;
    const btVector3& e = seg.along;
    auto slope = [&](btScalar s) {
        const btVector3 p = a + e * s;
        btScalar g = 0;
        for (int i = 0; i < 3; ++i) {
            if (p[i] > half[i]) {
                g += e[i] * (p[i] - half[i]);
            } else if (p[i] < -half[i]) {
                g += e[i] * (p[i] + half[i]);
            }
        }
        return g;
    };
    btScalar before = slope(0);
    if (before >= 0) return 0;
    btScalar at[8];
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        if (std::abs(e[i]) < btScalar(1e-12)) continue;
        for (btScalar side : {-half[i], half[i]}) {
            const btScalar s = (side - a[i]) / e[i];
            if (!(s > 0 && s < 1)) continue;
            int k = n++;  // kept in order: six at most
            for (; k > 0 && at[k - 1] > s; --k)
                at[k] = at[k - 1];
            at[k] = s;
        }
    }
    at[n++] = 1;
    btScalar last = 0;
    for (int k = 0; k < n; ++k) {
        const btScalar now = slope(at[k]);
        if (now >= 0) return last + (at[k] - last) * (-before / (now - before));
        before = now;
        last = at[k];
    }
    return 1;
}

// A segment through a box: the shortest move that takes it out, along a face's normal or across
// the segment and an edge (the faces of the box swept along the segment).
btVector3 wayOutOfBox(const Segment& seg, const btVector3& half, btScalar& depth) {
    btVector3 axes[6];
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        btVector3 unit(0, 0, 0);
        unit[i] = 1;
        axes[n++] = unit;
        const btVector3 across = seg.along.cross(unit);
        if (across.length2() > btScalar(1e-10)) axes[n++] = across.normalized();
    }
    depth = BT_LARGE_FLOAT;
    btVector3 way(0, 1, 0);
    for (int k = 0; k < n; ++k) {
        const btVector3& u = axes[k];
        const btScalar reach =
            std::abs(u.x()) * half.x() + std::abs(u.y()) * half.y() + std::abs(u.z()) * half.z();
        const btScalar p0 = seg.start.dot(u), p1 = (seg.start + seg.along).dot(u);
        const btScalar up = reach - std::min(p0, p1);
        const btScalar down = std::max(p0, p1) + reach;
        if (up < depth) {
            depth = up;
            way = u;
        }
        if (down < depth) {
            depth = down;
            way = -u;
        }
    }
    return way;
}

ProbeGap boxGapAt(const CapsuleProbe& capsule, const btVector3& centre, const btVector3& half) {
    const Segment seg = segmentOf(capsule, centre);
    const btVector3 q = seg.start + seg.along * nearestAlong(seg, half);
    const btVector3 onBox = closestIn(q, half);
    const btScalar distance = (q - onBox).length();
    if (distance > kApart) return {distance - capsule.radius, (q - onBox) / distance, onBox};
    btScalar depth;
    const btVector3 way = wayOutOfBox(seg, half, depth);
    return {-depth - capsule.radius, way, onBox};
}

ProbeGap ballGapAt(const CapsuleProbe& capsule, const btVector3& centre, const btVector3& ball,
                   btScalar radius) {
    const Segment seg = segmentOf(capsule, centre);
    const btVector3 off = nearestOnSegment(seg.start, seg.start + seg.along, ball) - ball;
    const btScalar distance = off.length();
    btVector3 way = off / std::max(distance, kApart);
    if (distance <= kApart) {
        // Through the ball's centre: out across the segment.
        way = capsule.axis.cross(btVector3(1, 0, 0));
        if (way.length2() < btScalar(1e-6)) way = capsule.axis.cross(btVector3(0, 0, 1));
        way.normalize();
    }
    return {distance - capsule.radius - radius, way, ball + way * radius};
}

// A sweep by Newton's steps on the gap. Along a move the gap between two convex shapes is convex
// and shrinks at the rate the move heads along the way out: its tangent meets zero before the
// gap does, so no step passes the touch, and once the gap stops shrinking it never touches.
template <class GapAt>
bool advance(const CapsuleProbe& capsule, const btVector3& delta, GapAt gapAt, ProbeHit& hit) {
    ProbeGap g = gapAt(capsule.centre);
    if (g.gap <= kTouch) {
        if (delta.dot(g.way) >= 0) return false;  // moving off what it touches
        hit = {0, g.way, g.point};
        return true;
    }
    btScalar t = 0;
    for (int i = 0; i < kMaxAdvances && g.gap > kTouch; ++i) {
        const btScalar closing = -delta.dot(g.way);
        if (closing <= 0) return false;
        t += g.gap / closing;
        if (t >= 1) return false;
        g = gapAt(capsule.centre + delta * t);
    }
    hit = {t, g.way, g.point};
    return true;
}

}  // namespace

ProbeGap capsuleTurnedBoxGap(const CapsuleProbe& capsule, const btVector3& halfExtents) {
    return boxGapAt(capsule, capsule.centre, halfExtents);
}

bool sweepCapsuleTurnedBox(const CapsuleProbe& capsule, const btVector3& delta,
                           const btVector3& halfExtents, ProbeHit& hit) {
    return advance(
        capsule, delta,
        [&](const btVector3& centre) { return boxGapAt(capsule, centre, halfExtents); }, hit);
}

ProbeGap capsuleBallGap(const CapsuleProbe& capsule, const btVector3& centre, btScalar radius) {
    return ballGapAt(capsule, capsule.centre, centre, radius);
}

bool sweepCapsuleBall(const CapsuleProbe& capsule, const btVector3& delta, const btVector3& centre,
                      btScalar radius, ProbeHit& hit) {
    return advance(
        capsule, delta, [&](const btVector3& at) { return ballGapAt(capsule, at, centre, radius); },
        hit);
}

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
