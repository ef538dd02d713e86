/*
 * Sweeps a capsule through a small scene of boxes and checks where its centre ends and whether it
 * counts as grounded. moveCapsule takes a start and a motion and returns the end, so a test that
 * walks feeds each result into the next call. Positions are capsule centres, so the limits are a
 * surface's coordinate shifted by the radius or half the height.
 */
#include "platform/core/log.h"
#include "tests/physics/physics_scene.h"

namespace sl::test {
namespace {

constexpr float kRadius = 0.4f;
constexpr float kHeight = 1.8f;
constexpr float kStanding = kHeight / 2;  // centre height of a capsule on the floor

// A floor with a wall whose face is the plane x = 2.
class CapsuleMoves : public PhysicsScene {
protected:
    CapsuleMoves() {
        floor();
        box("Wall", {2.5f, 1.5f, 0}, {1, 3, 20});
        frames(1);
    }
    Vec3 move(Vec3 from, Vec3 motion, bool* grounded = nullptr, const Collider* ignore = nullptr) {
        return world().moveCapsule(from, kRadius, kHeight, motion, kDefaultRaycastLayers, ignore,
                                   grounded);
    }
    // Walks in steps of `stride` with a little gravity, as the player movement does.
    Vec3 walk(Vec3 from, Vec3 stride, int steps, bool* grounded = nullptr) {
        for (int i = 0; i < steps; ++i)
            from = move(from, stride + Vec3{0, -0.05f, 0}, grounded);
        return from;
    }
    // The farthest x the centre can reach: 2 - 0.4 = 1.6, the side then touching the wall.
    static constexpr float kWallLimit = 2.0f - kRadius;
};

TEST_F(CapsuleMoves, SlidesAlongAWallWithoutPassingIt) {
    Vec3 p{0, kStanding, 0};
    bool grounded = false;
    for (int i = 0; i < 40; ++i) {
        // 40 steps ask for 8 m in x, of which the wall allows 1.6, and 4 m in z, which must all
        // survive the blocked part.
        p = move(p, Vec3{0.2f, -0.05f, 0.1f}, &grounded);
        ASSERT_LE(p.x, kWallLimit + 1e-3f) << "step " << i;
    }
    EXPECT_GT(p.x, kWallLimit - 0.05f);  // against the wall,
    EXPECT_NEAR(p.z, 4.0f, 0.05f);       // having slid the whole way along it
    EXPECT_NEAR(p.y, kStanding, 0.03f);
    EXPECT_TRUE(grounded);
}

TEST_F(CapsuleMoves, OneLongMoveDoesNotTunnel) {
    box("Pane", {-3, 1.5f, 0}, {0.05f, 3, 20});  // a thin wall
    Vec3 p = move({0, kStanding, 0}, {-100, 0, 0});
    // The pane's near face is at -2.975, so the centre stops at -2.575.
    EXPECT_GE(p.x, -3 + 0.025f + kRadius - 1e-3f);
    p = move({0, kStanding, 0}, {100, -1, 30});
    EXPECT_LE(p.x, kWallLimit + 1e-3f);
}

TEST_F(CapsuleMoves, StopsInACorner) {
    box("Back", {0, 1.5f, 2.5f}, {20, 3, 1});  // a second wall, its face at z = 2
    Vec3 p{0, kStanding, 0};
    for (int i = 0; i < 30; ++i) {
        p = move(p, Vec3{0.3f, -0.05f, 0.3f});
        ASSERT_LE(p.x, kWallLimit + 1e-3f);
        ASSERT_LE(p.z, kWallLimit + 1e-3f);
    }
    EXPECT_NEAR(p.x, kWallLimit, 0.05f);
    EXPECT_NEAR(p.z, kWallLimit, 0.05f);
    Vec3 pushed = move(p, Vec3{0.3f, 0, 0.1f});  // still pressing into the corner
    EXPECT_NEAR(distance(pushed, p), 0.0f, 0.02f);
}

struct LedgeCase {
    float height;
    bool climbs;
};

TEST_F(CapsuleMoves, StepsOntoLowLedgesOnly) {
    const LedgeCase cases[] = {{0.1f, true}, {0.3f, true}, {0.5f, false}};
    float z = -8;
    for (const LedgeCase& c : cases) {
        SCOPED_TRACE(c.height);
        // Ledges stay in the world; at z = -4, 0 and 4, each 2 m deep, they leave 2 m gaps, so a
        // walk meets only its own.
        z += 4;
        box("Ledge", {0.5f, c.height / 2, z}, {1, c.height, 2});  // its near side at x = 0
        bool grounded = false;
        // Unhindered, 12 steps of 0.1 end at x = 0.2, over the ledge.
        Vec3 p = walk({-1, kStanding, z}, {0.1f, 0, 0}, 12, &grounded);
        EXPECT_TRUE(grounded);
        if (c.climbs) {
            EXPECT_NEAR(p.y, kStanding + c.height, 0.03f);
            EXPECT_GT(p.x, 0.0f);
        } else {
            EXPECT_NEAR(p.y, kStanding, 0.03f);
            EXPECT_LE(p.x, -kRadius + 1e-3f);
        }
    }
}

TEST_F(CapsuleMoves, GroundedOnlyOnTheGround) {
    // Starts as the opposite of what is expected, so the call has to write it.
    bool grounded = true;
    Vec3 p = move({0, 5, 0}, {0, -0.1f, 0}, &grounded);
    EXPECT_FALSE(grounded);
    EXPECT_NEAR(p.y, 4.9f, 1e-4f);
    p = move({0, kStanding + 0.3f, 0}, {0, -1, 0}, &grounded);
    EXPECT_TRUE(grounded);
    EXPECT_NEAR(p.y, kStanding, 0.02f);
    p = move(p, {0, 0.5f, 0}, &grounded);  // a jump leaves the ground
    EXPECT_FALSE(grounded);
    EXPECT_NEAR(p.y, kStanding + 0.5f, 0.02f);
}

TEST_F(CapsuleMoves, IgnoresTheMoversOwnCollider) {
    SceneObject& player = object("Player", {-4, kStanding, 0});
    auto& own = player.addComponent<CapsuleCollider>(kRadius, kHeight);
    frames(1);
    Vec3 start = player.transform().position();
    // The collider has the capsule's own size and place; unless ignored, the move would start
    // inside it.
    Vec3 p = move(start, {0, 0, 1}, nullptr, &own);
    EXPECT_NEAR(distance(p, start + Vec3{0, 0, 1}), 0.0f, 1e-3f);
}

TEST_F(CapsuleMoves, StartingInsideAWallIsPushedOut) {
    // Starts at x = 1.75, 0.15 m too deep, with no x motion: only the push out can bring it back
    // to 1.6.
    Vec3 p = move({kWallLimit + 0.15f, kStanding, 0}, {0, 0, 0.5f});
    EXPECT_LE(p.x, kWallLimit + 1e-3f);
    EXPECT_NEAR(p.z, 0.5f, 0.02f);
}

TEST_F(CapsuleMoves, BadSizesLeaveTheCapsuleWhereItIs) {
    Log::clear();
    bool grounded = true;
    Vec3 start{0, kStanding, 0};
    // Called directly because move() fixes the radius; a refused move also clears `grounded`,
    // though the capsule stands on the floor.
    Vec3 p = world().moveCapsule(start, 0, kHeight, {1, 0, 0}, kAllLayers, nullptr, &grounded);
    EXPECT_EQ(p, start);
    EXPECT_FALSE(grounded);
    EXPECT_TRUE(Log::contains("moveCapsule needs a positive radius", LogLevel::Error));
}

}  // namespace
}  // namespace sl::test
