#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/capsule_tests.h"

namespace sl::test {
namespace {

// A capsule of radius 0.3 and height 1.8 (its segment 0.6 above and below its centre), and a
// box 2 x 1 x 1 m turned about the vertical.
constexpr float kRadius = 0.3f;
constexpr float kHalfSegment = 0.6f;

struct Sweep {
    const char* label;
    float yaw;        // the box's turn
    btVector3 from;   // the capsule's centre
    btVector3 delta;  // its move
};

struct BulletAnswer {
    bool hit = false;
    btScalar fraction = 1;
    btVector3 normal{0, 0, 0};
};

// Bullet's own convex cast of the same shapes: what the exact test must agree with.
BulletAnswer bulletSweep(const btTransform& placed, const Sweep& s) {
    btBoxShape box(btVector3(1, 0.5f, 0.5f));
    btCapsuleShape capsule(kRadius, 2 * kHalfSegment);
    btCollisionObject object;
    object.setCollisionShape(&box);
    object.setWorldTransform(placed);
    const btTransform from(btQuaternion::getIdentity(), s.from);
    const btTransform to(btQuaternion::getIdentity(), s.from + s.delta);
    btCollisionWorld::ClosestConvexResultCallback result(from.getOrigin(), to.getOrigin());
    btCollisionWorld::objectQuerySingle(&capsule, from, to, &object, &box, placed, result, 0);
    return {result.hasHit(), result.m_closestHitFraction, result.m_hitNormalWorld};
}

// A sweep against an upright box meets it where Bullet's convex cast does, with its normal:
// faces, edges and corners, turned boxes, misses, and a sweep along the top it stands on.
TEST(CapsuleBoxTests, ASweepMeetsTheBoxWhereBulletsCastDoes) {
    const Sweep sweeps[] = {
        {"into the face", 0, {-3, 0.5f, 0}, {4, 0, 0}},
        {"into the face of a turned box", 30, {-3, 0.5f, 0.2f}, {4, 0, 0}},
        {"onto the top", 0, {0.2f, 2.5f, 0.1f}, {0, -3, 0}},
        // The box's top is at 1 m; the capsule's centre 1.2 m above its lowest point.
        {"past an upright edge", 0, {-3, 0.5f, 0.7f}, {4, 0, 0}},
        {"over a top edge", 0, {-3, 1.8f, 0}, {4, 0, 0}},
        {"past a corner", 30, {-3, 1.8f, 0.65f}, {4, 0, 0}},
        {"beside it", 0, {-3, 0.5f, 1.2f}, {6, 0, 0}},
        {"over it", 20, {-3, 2.0f, 0}, {6, 0, 0}},
        {"short of it", 0, {-3, 0.5f, 0}, {1, 0, 0}},
    };
    for (const Sweep& s : sweeps) {
        SCOPED_TRACE(s.label);
        btTransform placed(btQuaternion(btVector3(0, 1, 0), s.yaw * SIMD_RADS_PER_DEG),
                           btVector3(0, 0.5f, 0));
        ASSERT_TRUE(uprightBox(placed));
        const BulletAnswer bullet = bulletSweep(placed, s);
        btScalar fraction = 1;
        btVector3 normal, point;
        const btMatrix3x3 back = placed.getBasis().transpose();
        const bool hit =
            sweepCapsuleBox(placed.invXform(s.from), back * s.delta, kRadius, kHalfSegment,
                            btVector3(1, 0.5f, 0.5f), fraction, normal, point);
        ASSERT_EQ(hit, bullet.hit);
        if (!hit) continue;
        // Bullet's advance stops within a few centimetres of the touch, never before it (more
        // so where the capsule grazes an edge).
        const float exact = fraction * s.delta.length();
        const float cast = bullet.fraction * s.delta.length();
        EXPECT_LE(exact, cast + 1e-3f);
        EXPECT_NEAR(exact, cast, 0.03f);
        EXPECT_GT((placed.getBasis() * normal).dot(bullet.normal.normalized()), 0.98f);
        // The point is on the box, where the capsule touches it.
        const btVector3 p = point;
        EXPECT_LE(std::abs(p.x()), 1.0f + 1e-4f);
        EXPECT_LE(std::abs(p.y()), 0.5f + 1e-4f);
        EXPECT_LE(std::abs(p.z()), 0.5f + 1e-4f);
    }
}

// A capsule that touches the box already meets it at once, with the shortest way out; a
// capsule standing on it a skin above does not meet it while walking along its top.
TEST(CapsuleBoxTests, ACapsuleAlreadyTouchingMeetsItAtOnce) {
    const btVector3 half(1, 0.5f, 0.5f);
    btScalar fraction = 1;
    btVector3 normal, point;
    ASSERT_TRUE(sweepCapsuleBox({1.25f, 0, 0}, {1, 0, 0}, kRadius, kHalfSegment, half, fraction,
                                normal, point));
    EXPECT_EQ(fraction, 0);
    EXPECT_NEAR(normal.x(), 1, 1e-5f);
    const btScalar standing = 0.5f + kHalfSegment + kRadius + 0.01f;
    EXPECT_FALSE(sweepCapsuleBox({0, standing, 0}, {0.5f, 0, 0.3f}, kRadius, kHalfSegment, half,
                                 fraction, normal, point));
}

struct Overlap {
    const char* label;
    btVector3 centre;
    bool inside;
    btScalar depth;
    btVector3 push;
};

// How deep a capsule is in the box and the way out: beside a face, past an edge, with its
// centre inside the box, sunk into its top, and clear of it.
TEST(CapsuleBoxTests, DepthAndTheWayOut) {
    const btVector3 half(1, 0.5f, 0.5f);
    const float r = kRadius;
    const Overlap overlaps[] = {
        {"beside a face", {1.2f, 0, 0}, true, 0.1f, {1, 0, 0}},
        {"past an edge", {1.1f, 0, 0.6f}, true, r - std::sqrt(0.02f), {0.7071f, 0, 0.7071f}},
        {"centre inside", {0.9f, 0, 0.1f}, true, r + 0.1f, {1, 0, 0}},
        {"sunk into the top", {0, 0.5f + kHalfSegment + 0.2f, 0}, true, 0.1f, {0, 1, 0}},
        {"clear of it", {0, 0, 0.9f}, false, 0, {0, 0, 0}},
    };
    for (const Overlap& o : overlaps) {
        SCOPED_TRACE(o.label);
        btScalar depth = 0;
        btVector3 push(0, 0, 0);
        ASSERT_EQ(capsuleBoxDepth(o.centre, r, kHalfSegment, half, depth, push), o.inside);
        if (!o.inside) continue;
        EXPECT_NEAR(depth, o.depth, 1e-4f);
        EXPECT_NEAR(push.x(), o.push.x(), 1e-3f);
        EXPECT_NEAR(push.y(), o.push.y(), 1e-3f);
        EXPECT_NEAR(push.z(), o.push.z(), 1e-3f);
    }
}

}  // namespace
}  // namespace sl::test
