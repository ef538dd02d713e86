#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/random.h"
#include "platform/kit/enemies/simple_enemy_gun.h"
#include "platform/kit/navigation/nav_baker.h"
#include "platform/kit/navigation/nav_grid.h"
#include "tests/kit/kit_fixture.h"

namespace sl::test {
namespace {

constexpr float kRadius = 0.35f;

class Navigation : public KitScene {
protected:
    NavGrid& bake() {
        NavGrid& grid = engine.service<NavGrid>();
        NavGrid::Settings settings;
        settings.min = {-15, 0, -15};
        settings.max = {15, 4, 15};
        grid.bake(settings);
        return grid;
    }
    // Whether the segment passes through the footprint of a box, grown by `margin`.
    static bool crosses(Vec3 a, Vec3 b, Vec3 centre, Vec3 size, float margin) {
        for (int i = 0; i <= 200; ++i) {
            const Vec3 p = lerp(a, b, static_cast<float>(i) / 200.0f);
            if (std::abs(p.x - centre.x) < size.x * 0.5f + margin &&
                std::abs(p.z - centre.z) < size.z * 0.5f + margin)
                return true;
        }
        return false;
    }
};

TEST_F(Navigation, APathGoesRoundAWallWithRoomForTheBody) {
    floor();
    const Vec3 wallCentre{-2, 1.5f, 0}, wallSize{16, 3, 0.5f};  // from x = -10 to 6
    block("Wall", wallCentre, wallSize);
    NavGrid& grid = bake();
    const Vec3 from{0, 0, -6}, to{-1, 0, 6};

    const std::vector<Vec3> path = grid.findPath(from, to, kRadius);

    ASSERT_FALSE(path.empty());
    EXPECT_LT(distance(path.back(), to), 0.01f);
    Vec3 at = from;
    for (const Vec3& p : path) {
        EXPECT_FALSE(crosses(at, p, wallCentre, wallSize, kRadius - 0.01f))
            << "from (" << at.x << ", " << at.z << ") to (" << p.x << ", " << p.z << ")";
        at = p;
    }
    // Round the open east end, not through the wall; and pulled straight: a few corners only.
    EXPECT_TRUE(std::any_of(path.begin(), path.end(), [](Vec3 p) { return p.x > 6.3f; }));
    EXPECT_LE(path.size(), 4u);
    EXPECT_TRUE(grid.blocked(wallCentre));
    EXPECT_FALSE(grid.walkable({0, 0, 0.6f}, kRadius));  // beside the wall: too close for the body
}

TEST_F(Navigation, NoWayThroughAClosedRoomAndTheSameQuestionIsAnsweredFromTheCache) {
    floor();
    // A closed box round the goal.
    block("North", {5, 1.5f, 8}, {6, 3, 0.5f});
    block("South", {5, 1.5f, 2}, {6, 3, 0.5f});
    block("East", {8, 1.5f, 5}, {0.5f, 3, 6});
    block("West", {2, 1.5f, 5}, {0.5f, 3, 6});
    block("Pillar", {-4, 1.5f, 0}, {2, 3, 2});
    NavGrid& grid = bake();

    EXPECT_TRUE(grid.findPath({-10, 0, -10}, {5, 0, 5}, kRadius).empty());

    const auto first = grid.findPath({-4, 0, -4}, {-4, 0, 4}, kRadius);
    const auto searches = grid.stats().searches;
    const auto second = grid.findPath({-4, 0, -4}, {-4, 0, 4}, kRadius);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(grid.stats().searches, searches);
    EXPECT_EQ(first.size(), second.size());
}

// A target flung off the map (a console teleport, a physics blow-up) has no cell: no path,
// no walkable line, and no float-to-int conversion out of range on the way.
TEST_F(Navigation, APointFarOffTheGridOrNotANumberHasNoWayToIt) {
    floor();
    block("Wall", {3, 1.5f, 0}, {0.5f, 3, 4});  // a body so far out it is clamped to the edge
    block("Flung", {3e38f, 1.5f, -3e38f}, {1, 3, 1});
    NavGrid& grid = bake();
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Vec3 home{0, 0, 0};
    for (Vec3 far : {Vec3{3e38f, 0, -3e38f}, Vec3{inf, 0, 0}, Vec3{0, 0, -inf}, Vec3{nan, 0, 0},
                     Vec3{-1e30f, 0, 1e30f}}) {
        SCOPED_TRACE(std::to_string(far.x) + " " + std::to_string(far.z));
        EXPECT_FALSE(grid.walkable(far, kRadius));
        EXPECT_TRUE(grid.findPath(home, far, kRadius).empty());
        EXPECT_TRUE(grid.findPath(far, home, kRadius).empty());
        EXPECT_FALSE(grid.lineWalkable(home, far, kRadius));
    }
    EXPECT_FALSE(grid.findPath({-5, 0, -5}, {5, 0, 5}, kRadius).empty());
}

// A body's step is clear exactly when it keeps its radius from every upright box that rises off
// the floor below head height, kerbs included; a turned box or a round pillar, known by bounds
// within each cell, is never touched when the step is called clear. What hangs above the head
// or rolls about is no part of the grid.
TEST_F(Navigation, AStepIsClearExactlyWhenTheBodyKeepsOffEveryFootprint) {
    struct Piece {
        Vec3 centre, size;
        float yaw;
        bool baked;  // counts for the grid
    };
    const Piece pieces[] = {
        {{-4.3f, 1.5f, 2.2f}, {3.1f, 3, 0.45f}, 0, true},       // a wall, off the cell lines
        {{3.05f, 0.12f, -2.6f}, {4.2f, 0.24f, 1.3f}, 0, true},  // a kerb
        {{4.1f, 1.0f, 4.0f}, {2.5f, 2, 0.6f}, 40, true},        // turned
        {{-3, 2.6f, -4}, {3, 0.4f, 3}, 0, false},               // above the head
    };
    floor();
    for (const Piece& p : pieces)
        block("Piece", p.centre, p.size).transform().setRotation(Quat::euler(0, p.yaw, 0));
    SceneObject& crate = block("Loose crate", {0, 0.5f, 5}, {1, 1, 1});
    crate.addComponent<RigidBody>();
    NavGrid& grid = bake();

    // The body's nearest approach to a piece's footprint along the step.
    auto apart = [](Vec3 a, Vec3 b, const Piece& p) {
        float nearest = 1e9f;
        const Quat turn = Quat::euler(0, p.yaw, 0).inverse();
        for (int i = 0; i <= 64; ++i) {
            const Vec3 local = turn * (lerp(a, b, i / 64.0f) - Vec3{p.centre.x, 0, p.centre.z});
            const float dx = std::max(std::abs(local.x) - p.size.x * 0.5f, 0.0f);
            const float dz = std::max(std::abs(local.z) - p.size.z * 0.5f, 0.0f);
            nearest = std::min(nearest, std::sqrt(dx * dx + dz * dz));
        }
        return nearest;
    };
    Random random(5);
    int clear = 0, near = 0;
    for (int i = 0; i < 4000; ++i) {
        const Vec3 a{random.range(-7.0f, 7.0f), 0, random.range(-7.0f, 7.0f)};
        const float heading = random.range(0.0f, 6.2832f);
        const Vec3 b = a + Vec3{std::sin(heading), 0, std::cos(heading)} * random.range(0.0f, 0.2f);
        float upright = 1e9f, turned = 1e9f;
        for (const Piece& p : pieces) {
            if (!p.baked) continue;
            (p.yaw == 0 ? upright : turned) =
                std::min(p.yaw == 0 ? upright : turned, apart(a, b, p));
        }
        const bool said = grid.bodyClear(a, b, kRadius);
        SCOPED_TRACE("from (" + std::to_string(a.x) + ", " + std::to_string(a.z) + ") to (" +
                     std::to_string(b.x) + ", " + std::to_string(b.z) + ")");
        if (turned < kRadius) {
            ASSERT_FALSE(said);
        }
        if (turned >= kRadius + 0.75f && std::abs(upright - kRadius) > 0.01f) {
            ASSERT_EQ(said, upright >= kRadius);
        }
        clear += said;
        near += said && std::min(upright, turned) < kRadius + 0.1f;
    }
    EXPECT_GT(clear, 1000);
    EXPECT_GT(near, 50);  // steps brushing past a piece are taken too
    EXPECT_FALSE(grid.bodyClear({0, 0, 0}, {20, 0, 0}, kRadius));  // off the grid
    EXPECT_FALSE(grid.bodyClear({0, 0, 0}, {0, 0, 0.1f}, std::numeric_limits<float>::quiet_NaN()));
}

// The level's floor is the ground it is built on, whatever else reaches lower: a wide round
// pillar's collider (a sphere-ended capsule) dips below the ground, a drain is sunk into it.
TEST_F(Navigation, ALevelBakeTakesTheGroundForItsFloor) {
    struct Case {
        const char* name;
        float groundTop;
        bool pillar, drain;
    };
    const Case cases[] = {
        {"a low wide pillar", 0.0f, true, false},
        {"a drain below the ground", 0.0f, false, true},
        {"both, on raised ground", 1.0f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& level = engine.createObject(c.name);
        auto part = [&](SceneObject& o) -> SceneObject& {
            o.transform().setParent(&level.transform());
            return o;
        };
        part(block("Floor", {0, c.groundTop - 0.1f, 0}, {30, 0.2f, 30}));
        part(block("Wall", {-10, c.groundTop + 1.5f, 0}, {0.5f, 3, 8}));
        const Vec3 pillarAt{4, c.groundTop, 2};
        if (c.pillar) {
            SceneObject& p = part(engine.createObject("Fountain"));
            p.setLayer(kPropLayer);
            p.transform().setPosition(pillarAt + Vec3{0, 0.45f, 0});
            p.transform().setLocalScale({4, 0.45f, 4});
            p.addComponent<CapsuleCollider>(0.5f, 2.0f);
        }
        if (c.drain) part(block("Drain", {-4, c.groundTop - 1.0f, -4}, {2, 1, 2}));
        NavGrid& grid = engine.service<NavGrid>();
        grid.bakeLevel({});
        ASSERT_TRUE(grid.baked());
        EXPECT_NEAR(grid.settings().min.y, c.groundTop, 1e-3f);
        EXPECT_TRUE(grid.blocked({-10, c.groundTop, 0}));
        EXPECT_EQ(grid.blocked(pillarAt), c.pillar);
        EXPECT_TRUE(grid.walkable({4, c.groundTop, -6}, kRadius));
        level.setActive(false);
    }
}

TEST_F(Navigation, AZombieThatSeesThePlayerOverCoverRunsRoundItAndAttacks) {
    floor();
    // Cover too high to step over, low enough to be seen over.
    const Vec3 coverCentre{0, 0.55f, 0}, coverSize{16, 1.1f, 0.5f};
    block("Cover", coverCentre, coverSize);
    engine.createObject("Navigation").addComponent<NavBaker>();
    Shooter s = shooter({0, 1.65f, -3});
    s.character->invulnerable = true;
    s.player->addComponent<PlayerMovement>();
    SceneObject& zombie = enemy({0, 0, 8}, true);
    auto& ai = *zombie.getComponent<EnemyAI>();
    int attacks = 0;
    ai.attack.add([&] { ++attacks; });

    NavGrid* grid = nullptr;
    for (int frame = 0; frame < 60 * 20 && attacks == 0; ++frame) {
        frames(1);
        grid = engine.findService<NavGrid>();
        ASSERT_NE(grid, nullptr);
        const Vec3 feet = zombie.transform().position();
        ASSERT_FALSE(grid->blocked(feet))
            << "frame " << frame << " at (" << feet.x << ", " << feet.z << ")";
        ASSERT_FALSE(crosses(feet, feet, coverCentre, coverSize, 0)) << "frame " << frame;
    }
    EXPECT_GE(attacks, 1);
    EXPECT_EQ(ai.state(), EnemyAI::State::Attack);
    EXPECT_LT(distance(zombie.transform().position(), s.player->transform().position()), 2.0f);
    EXPECT_GT(s.character->hitPoints, 0);  // invulnerable, but it was struck
    EXPECT_GE(zombie.getComponent<SimpleEnemyGun>()->hitsOnPlayer(), 1);
}

}  // namespace
}  // namespace sl::test
