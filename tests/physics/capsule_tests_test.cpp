#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <cmath>
#include <random>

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

// A limb: a box 0.24 x 0.7 x 0.3 m turned every way, and a capsule that may lean (an upright one
// is the player, a ball a sphere cast).
struct Limb {
    btTransform placed;
    CapsuleProbe capsule;  // in the world
};

constexpr btScalar kLimbHalf[3] = {0.12f, 0.35f, 0.15f};

btVector3 limbHalf() {
    return {kLimbHalf[0], kLimbHalf[1], kLimbHalf[2]};
}

// The capsule in the box's own space.
CapsuleProbe inBoxSpace(const Limb& limb) {
    const btMatrix3x3 back = limb.placed.getBasis().transpose();
    return {limb.placed.invXform(limb.capsule.centre), back * limb.capsule.axis,
            limb.capsule.halfSegment, limb.capsule.radius};
}

// Bullet's shapes for the same capsule: a capsule about its axis, or a ball.
struct BulletCapsule {
    explicit BulletCapsule(const CapsuleProbe& c)
        : capsule(c.radius, 2 * c.halfSegment), ball(c.radius) {
        const btVector3 up(0, 1, 0);
        const btVector3 turn = up.cross(c.axis);
        const btScalar angle = std::atan2(turn.length(), up.dot(c.axis));
        turned = turn.length() > 1e-6f ? btQuaternion(turn.normalized(), angle)
                                       : btQuaternion::getIdentity();
    }
    const btConvexShape& shape(const CapsuleProbe& c) const {
        return c.halfSegment > 0 ? static_cast<const btConvexShape&>(capsule) : ball;
    }
    btTransform at(const btVector3& centre) const { return btTransform(turned, centre); }
    btCapsuleShape capsule;
    btSphereShape ball;
    btQuaternion turned;
};

// Limbs and capsules in a few hundred placements, the same every run.
std::vector<Limb> limbs(int count) {
    std::mt19937 random(18);
    std::uniform_real_distribution<float> unit(-1, 1);
    std::vector<Limb> out;
    for (int i = 0; i < count; ++i) {
        btQuaternion turn(unit(random), unit(random), unit(random), unit(random));
        if (turn.length2() < 1e-3f) turn = btQuaternion::getIdentity();
        turn.normalize();
        btVector3 axis(0, 1, 0);
        if (i % 3 == 1) axis = btVector3(unit(random), unit(random), unit(random)).normalized();
        const btScalar halfSegment = i % 3 == 2 ? 0 : 0.6f;
        const btVector3 centre(unit(random) * 1.5f, unit(random) * 1.5f, unit(random) * 1.5f);
        out.push_back({btTransform(turn, btVector3(0, 0, 0)), {centre, axis, halfSegment, 0.3f}});
    }
    return out;
}

// Bullet's distance between the shapes, when apart.
btScalar bulletDistance(const Limb& limb) {
    btBoxShape box(limbHalf());
    box.setMargin(0);  // Bullet rounds a box's corners by its margin; the game's limbs are sharp
    const BulletCapsule probe(limb.capsule);
    btVoronoiSimplexSolver simplex;
    btGjkPairDetector gjk(&probe.shape(limb.capsule), &box, &simplex, nullptr);
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = probe.at(limb.capsule.centre);
    input.m_transformB = limb.placed;
    btPointCollector found;
    gjk.getClosestPoints(input, found, nullptr);
    return found.m_distance;
}

// The gap between a capsule and a turned box is Bullet's distance when they are apart. When
// they overlap, the way out of the depth given takes the capsule clear and no less.
TEST(CapsuleTurnedBoxTests, TheGapIsTheDistanceApartAndTheWayOutClears) {
    int apart = 0, inside = 0;
    for (const Limb& limb : limbs(300)) {
        const CapsuleProbe local = inBoxSpace(limb);
        const ProbeGap g = capsuleTurnedBoxGap(local, limbHalf());
        ASSERT_NEAR(g.way.length(), 1, 1e-4f);
        if (g.gap > 0.01f) {
            ++apart;
            ASSERT_NEAR(g.gap, bulletDistance(limb), 2e-3f);
            continue;
        }
        if (g.gap > -0.01f) continue;
        ++inside;
        CapsuleProbe out = local;
        out.centre += g.way * (-g.gap + 2e-3f);
        EXPECT_GT(capsuleTurnedBoxGap(out, limbHalf()).gap, 0);
        out.centre = local.centre + g.way * (-g.gap - 2e-2f);
        EXPECT_LT(capsuleTurnedBoxGap(out, limbHalf()).gap, 0);
    }
    EXPECT_GT(apart, 50);
    EXPECT_GT(inside, 8);
}

// A sweep at a turned box meets it where Bullet's cast does, at the touch, never past it.
// Where the capsule only grazes the box the two may differ on whether it touches.
TEST(CapsuleTurnedBoxTests, ASweepMeetsItWhereBulletsCastDoes) {
    btBoxShape box(limbHalf());
    box.setMargin(0);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1, 1);
    int hits = 0, misses = 0;
    for (const Limb& limb : limbs(300)) {
        // At a point within a metre of the box's centre.
        const btVector3 aim(unit(random), unit(random), unit(random));
        const btVector3 delta = (aim - limb.capsule.centre) * 1.6f;
        const BulletCapsule probe(limb.capsule);
        btCollisionObject object;
        object.setCollisionShape(&box);
        object.setWorldTransform(limb.placed);
        const btTransform from = probe.at(limb.capsule.centre);
        const btTransform to = probe.at(limb.capsule.centre + delta);
        btCollisionWorld::ClosestConvexResultCallback bullet(from.getOrigin(), to.getOrigin());
        btCollisionWorld::objectQuerySingle(&probe.shape(limb.capsule), from, to, &object, &box,
                                            limb.placed, bullet, 0);
        const CapsuleProbe local = inBoxSpace(limb);
        if (capsuleTurnedBoxGap(local, limbHalf()).gap <= 0.01f) continue;  // starts touching
        ProbeHit hit;
        const btVector3 localDelta = limb.placed.getBasis().transpose() * delta;
        const bool met = sweepCapsuleTurnedBox(local, localDelta, limbHalf(), hit);
        // The nearest the capsule comes along its move: only a clear answer is compared.
        btScalar nearest = BT_LARGE_FLOAT;
        for (int i = 0; i <= 400; ++i) {
            CapsuleProbe at = local;
            at.centre += localDelta * (i / 400.0f);
            nearest = std::min(nearest, capsuleTurnedBoxGap(at, limbHalf()).gap);
        }
        if (std::abs(nearest) < 0.01f) continue;
        ASSERT_EQ(met, bullet.hasHit()) << "nearest " << nearest;
        if (!met) {
            ++misses;
            continue;
        }
        ++hits;
        // Bullet's cast stops a few millimetres short; the exact one at the touch.
        const btScalar length = delta.length();
        EXPECT_NEAR(hit.fraction * length, bullet.m_closestHitFraction * length, 0.01f);
        CapsuleProbe touching = local;
        touching.centre += localDelta * hit.fraction;
        const ProbeGap g = capsuleTurnedBoxGap(touching, limbHalf());
        EXPECT_GE(g.gap, -1e-4f);
        EXPECT_LE(g.gap, 2e-4f);
        EXPECT_GT((limb.placed.getBasis() * hit.normal).dot(bullet.m_hitNormalWorld.normalized()),
                  0.95f);
    }
    EXPECT_GT(hits, 50);
    EXPECT_GT(misses, 20);
}

// A capsule touching a shape meets it at once when it moves into it, and not at all when it
// moves off: a player pressed against an enemy walks away from him.
TEST(CapsuleTurnedBoxTests, TouchingMeetsAtOnceOnlyMovingIn) {
    const btVector3 half = limbHalf();
    const CapsuleProbe touching{{0.12f + 0.3f, 0, 0}, {0, 1, 0}, 0.6f, 0.3f};
    ProbeHit hit;
    ASSERT_TRUE(sweepCapsuleTurnedBox(touching, {-0.5f, 0, 0}, half, hit));
    EXPECT_EQ(hit.fraction, 0);
    EXPECT_NEAR(hit.normal.x(), 1, 1e-4f);
    EXPECT_FALSE(sweepCapsuleTurnedBox(touching, {0.5f, 0, 0.2f}, half, hit));
    const CapsuleProbe onBall{{0, 0.6f + 0.3f + 0.1f, 0}, {0, 1, 0}, 0.6f, 0.3f};
    ASSERT_TRUE(sweepCapsuleBall(onBall, {0, -0.2f, 0}, {0, 0, 0}, 0.1f, hit));
    EXPECT_EQ(hit.fraction, 0);
    EXPECT_FALSE(sweepCapsuleBall(onBall, {0.1f, 0.05f, 0}, {0, 0, 0}, 0.1f, hit));
}

// A capsule and a ball: the gap, and a sweep at the ball from the side, from above onto the
// capsule's top, and past it.
TEST(CapsuleBallTests, GapAndSweeps) {
    const btVector3 ball(0, 1.0f, 0);
    const btScalar r = 0.1f;
    const CapsuleProbe beside{{1, 0.5f, 0}, {0, 1, 0}, 0.6f, 0.3f};
    EXPECT_NEAR(capsuleBallGap(beside, ball, r).gap, 1 - 0.3f - r, 1e-5f);
    const CapsuleProbe below{{0, 0, 0}, {0, 1, 0}, 0.6f, 0.3f};
    EXPECT_NEAR(capsuleBallGap(below, ball, r).gap, 1 - 0.6f - 0.3f - r, 1e-5f);
    struct Case {
        const char* label;
        CapsuleProbe from;
        btVector3 delta;
        bool hit;
        btScalar travel;  // to the touch
    };
    const Case cases[] = {
        {"from the side", beside, {-2, 0, 0}, true, 1 - 0.3f - r},
        {"up under it", {{0, -1, 0}, {0, 1, 0}, 0.6f, 0.3f}, {0, 2, 0}, true, 2 - 0.6f - 0.3f - r},
        {"past it", {{1, 0.5f, 0.5f}, {0, 1, 0}, 0.6f, 0.3f}, {-2, 0, 0}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ProbeHit hit;
        ASSERT_EQ(sweepCapsuleBall(c.from, c.delta, ball, r, hit), c.hit);
        if (!c.hit) continue;
        EXPECT_NEAR(hit.fraction * c.delta.length(), c.travel, 2e-4f);
        EXPECT_NEAR(hit.normal.dot(c.delta.normalized()), -1, 1e-3f);
        EXPECT_NEAR((hit.point - ball).length(), r, 1e-5f);
    }
}

}  // namespace
}  // namespace sl::test
