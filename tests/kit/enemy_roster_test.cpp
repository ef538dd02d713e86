#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/kit/enemies/enemy_ai.h"
#include "platform/kit/enemies/enemy_roster.h"

namespace sl::test {
namespace {

struct Layout {
    const char* label;
    std::function<std::vector<Vec3>()> feet;  // where the enemies stand
    float radius;
};

std::vector<Vec3> cloud(std::uint64_t seed, int count, float half, Vec3 centre) {
    Random random(seed);
    std::vector<Vec3> feet;
    for (int i = 0; i < count; ++i) {
        feet.push_back(centre + Vec3{random.range(-half, half), random.range(0.0f, 0.5f),
                                     random.range(-half, half)});
    }
    return feet;
}

// Points either side of the grid lines from -3 to 3 m (the borders of cells of 1 m and of 2 m),
// a hair apart.
std::vector<Vec3> onCellBorders() {
    std::vector<Vec3> feet;
    for (float x : {-3.0f, -2.0f, -1.0f, 0.0f, 1.0f, 2.0f, 3.0f}) {
        for (float d : {-0.001f, 0.0f, 0.001f}) {
            feet.push_back({x + d, 0, 0.5f});
            feet.push_back({0.5f, 0, x + d});
            feet.push_back({x + d, 0, x - d});
        }
    }
    return feet;
}

float groundDistance2(Vec3 a, Vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

// The nearest few of `within` (every member within the radius of `me`) but `me` itself, nearest
// first: none left out is nearer than the last, and with room for more, none is left out.
void expectNearest(EnemyRoster& roster, const EnemyAI& me, float radius,
                   const std::vector<const EnemyAI*>& within) {
    std::array<EnemyRoster::Neighbour, 6> nearest;
    const std::size_t count = roster.nearest(me.feet(), radius, &me, nearest);
    const std::size_t others = within.size() - 1;  // `me` is within its own radius
    ASSERT_EQ(count, std::min(others, nearest.size()));
    std::vector<const EnemyAI*> given;
    for (std::size_t i = 0; i < count; ++i) {
        const EnemyRoster::Neighbour& n = nearest[i];
        ASSERT_NE(n.ai, &me);
        EXPECT_EQ(n.feet, n.ai->feet());
        EXPECT_EQ(n.d2, groundDistance2(n.feet, me.feet()));
        if (i > 0) {
            EXPECT_LE(nearest[i - 1].d2, n.d2);
        }
        given.push_back(n.ai);
    }
    for (const EnemyAI* other : within) {
        if (other == &me || std::find(given.begin(), given.end(), other) != given.end()) continue;
        EXPECT_GE(groundDistance2(other->feet(), me.feet()), nearest[count - 1].d2);
    }
    // Asked again, the same answer.
    std::array<EnemyRoster::Neighbour, 6> again;
    ASSERT_EQ(roster.nearest(me.feet(), radius, &me, again), count);
    for (std::size_t i = 0; i < count; ++i)
        EXPECT_EQ(again[i].ai, nearest[i].ai);
}

// The neighbours the grid gives are the ones a look at every enemy gives: within the radius on
// the ground (height left out), whatever the cells they fall in; and its nearest few are the
// nearest of those.
TEST(EnemyRosterGrid, GivesTheNeighboursEveryEnemyWithinTheRadius) {
    const Layout layouts[] = {
        {"a crowd in one cell",
         [] {
             return cloud(1, 30, 0.9f, {1, 0, 1});
         },
         0.9f},
        {"on the cell borders", onCellBorders, 1.0f},
        {"exactly at the radius",
         [] {
             return std::vector<Vec3>{{0, 0, 0}, {1.2f, 0, 0}, {0, 3, 1.2f}};
         },
         1.2f},
        {"far out in negative ground",
         [] {
             return cloud(2, 80, 6.0f, {-1000, 0, -2000});
         },
         1.1f},
        {"a radius of several cells",
         [] {
             return cloud(3, 120, 12.0f, {3, 0, -7});
         },
         5.3f},
        {"a thousand across a square", [] { return cloud(4, 1000, 27.0f, {}); }, 1.1f},
        // Many as near as each other, across cell borders, and two on one spot.
        {"a lattice",
         [] {
             std::vector<Vec3> feet;
             for (int x = -3; x <= 3; ++x) {
                 for (int z = -3; z <= 3; ++z)
                     feet.push_back({static_cast<float>(x), 0, static_cast<float>(z)});
             }
             feet.push_back({1, 0, 1});
             return feet;
         },
         1.5f},
        // Spread too thin for rows of cells: the table of the cells where somebody stands.
        {"two crowds far apart",
         [] {
             auto feet = cloud(5, 60, 3.0f, {-300, 0, 0});
             for (Vec3 p : cloud(6, 60, 3.0f, {300, 0, 40}))
                 feet.push_back(p);
             return feet;
         },
         0.9f},
        {"on the cell borders, one far off",
         [] {
             auto feet = onCellBorders();
             feet.push_back({5000, 0, 5000});
             return feet;
         },
         1.0f},
    };
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.label);
        Engine engine;
        const std::vector<Vec3> feet = layout.feet();
        for (Vec3 at : feet) {
            SceneObject& o = engine.createObject("Enemy");
            o.transform().setPosition(at);
            o.addComponent<EnemyAI>();
        }
        EnemyRoster& roster = EnemyRoster::of(engine);
        ASSERT_EQ(roster.members().size(), feet.size());
        const float r = layout.radius;
        for (const EnemyAI* me : roster.members()) {
            const Vec3 at = me->feet();
            std::vector<const EnemyAI*> expected, found;
            for (const EnemyAI* other : roster.members()) {
                if (groundDistance2(other->feet(), at) <= r * r) expected.push_back(other);
            }
            roster.forNeighbours(at, r, [&](EnemyAI& other) { found.push_back(&other); });
            std::sort(expected.begin(), expected.end());
            std::sort(found.begin(), found.end());
            ASSERT_EQ(found, expected) << "around (" << at.x << ", " << at.z << ")";
            // Asked with the feet, the same ones, each with its own feet.
            std::vector<const EnemyAI*> withFeet;
            roster.forNeighbours(at, r, [&](EnemyAI& other, Vec3 feet) {
                withFeet.push_back(&other);
                EXPECT_EQ(feet, other.feet());
            });
            std::sort(withFeet.begin(), withFeet.end());
            ASSERT_EQ(withFeet, expected);
            expectNearest(roster, *me, r, expected);
        }
    }
}

}  // namespace
}  // namespace sl::test
