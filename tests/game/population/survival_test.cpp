#include <algorithm>

#include "_Level_Scripts/Survival_Manager.h"
#include "tests/game/population/population_fixture.h"

namespace game::test {
namespace {

class SurvivalScene : public PopulationScene {
public:
    // Spawn points along x at the given distances from the player (at the origin), in a
    // shuffled child order so that only the sort can rank them.
    Survival_Manager& build(std::vector<float> distances = {6, 2, 5, 1, 4, 3, 8, 7}) {
        buildManager();
        sl::SceneObject& holder = engine.createObject("Survival_Manager");
        holder.setActive(false);
        sl::SceneObject& points = holder.createChild("Spawn Points");
        for (float d : distances) {
            sl::SceneObject& p = points.createChild("Point " + std::to_string(int(d)));
            p.transform().setPosition({d, 0, 0});
        }
        survival = &holder.addComponent<Survival_Manager>();
        survival->NPCS = manager->HumanNPC;  // the scene's own set
        holder.setActive(true);
        return *survival;
    }
    // The distances of the points the living enemies stand at (their parents), sorted.
    std::vector<int> pointsInUse() {
        std::vector<int> out;
        for (auto* e : livingEnemies())
            out.push_back(int(e->object().transform().parent()->position().x + 0.5f));
        std::sort(out.begin(), out.end());
        return out;
    }

    Survival_Manager* survival = nullptr;
};

class Survival : public SurvivalScene, public ::testing::Test {};

TEST_F(Survival, FirstWaveOfThreeAtTheThirdToFifthNearestPoints) {
    store().setInt("Kills", 9);
    store().setInt("Present_NPCs", 4);
    build();
    runFor(0.1);
    EXPECT_EQ(stored("Kills"), 0);
    EXPECT_EQ(stored("Present_NPCs"), 0);
    runFor(1.85);
    EXPECT_EQ(enemies(), 0) << "the first wave waits 2 s";
    runFor(0.1);
    EXPECT_EQ(pointsInUse(), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(stored("Present_NPCs"), 3);
    EXPECT_EQ(survival->wave, 1);
}

TEST(SurvivalWaves, QuickClearGrowsTheNextWave) {
    struct Case {
        double clearedAfter;
        int nextWave;
    };
    for (Case c : {Case{8, 4}, {12, 3}, {9.5, 4}}) {
        SCOPED_TRACE(c.clearedAfter);
        SurvivalScene s;
        s.build();
        s.runFor(2.05);
        ASSERT_EQ(s.enemies(), 3);
        s.runFor(c.clearedAfter - 0.05);
        s.kill(3);
        s.runFor(1.9);
        EXPECT_EQ(s.enemies(), 0) << "the next wave comes 2 s after the clear";
        s.runFor(0.2);
        EXPECT_EQ(s.enemies(), c.nextWave);
        EXPECT_EQ(s.survival->max_enemies, c.nextWave);
        EXPECT_EQ(s.survival->wave, 2);
    }
}

TEST_F(Survival, NoNewEnemyWhileOneOfTheWaveLives) {
    build();
    runFor(2.1);
    kill(2);
    const int placed = g_enemiesPlaced;
    runFor(60);
    EXPECT_EQ(g_enemiesPlaced, placed);
    EXPECT_EQ(stored("Present_NPCs"), 1);
    kill(1);
    runFor(2.1);
    EXPECT_EQ(g_enemiesPlaced - placed, 3) << "slow clear: the same size";
}

TEST_F(Survival, NextWaveUsesThePointsRankedFromWhereThePlayerStandsNow) {
    build();
    runFor(2.1);
    playerObject().transform().setPosition({8, 0, 0});  // now 7 and 6 are nearest
    kill(3);
    runFor(2.1);
    EXPECT_EQ(pointsInUse(), (std::vector<int>{3, 4, 5, 6}));
}

// A wave larger than the points past the two nearest goes round those points again; with
// fewer than three points every point takes an enemy in turn.
TEST(SurvivalWaves, WaveLargerThanThePointsGoesRoundThem) {
    struct Case {
        std::vector<float> distances;
        int size;
        std::vector<int> used;
    };
    for (const Case& c : {Case{{1, 2, 3, 4}, 5, {3, 3, 3, 4, 4}}, Case{{2, 1}, 3, {1, 1, 2}},
                          Case{{5}, 2, {5, 5}}, Case{{1, 2, 3, 4, 5, 6, 7, 8}, 3, {3, 4, 5}}}) {
        SCOPED_TRACE(c.size);
        SurvivalScene s;
        s.build(c.distances).max_enemies = c.size;
        s.runFor(2.1);
        EXPECT_EQ(s.pointsInUse(), c.used);
        EXPECT_EQ(s.stored("Present_NPCs"), c.size);
    }
}

TEST_F(Survival, CountBelowZeroCountsAsCleared) {
    build();
    runFor(2.1);
    kill(3);
    store().setInt("Present_NPCs", -1);  // an enemy counted out that was never counted in
    runFor(2.1);
    EXPECT_EQ(enemies(), 4) << "a quick clear, and no stall";
}

TEST_F(Survival, TemplatesFollowTheChosenEnemies) {
    store().setInt("Zombie_Selected", 1);
    build();
    runFor(2.1);
    EXPECT_EQ(enemyNames(), (std::vector<std::string>(3, "Walker")));
}

TEST_F(Survival, NoSpawnPointsOrTemplatesIsLoggedOnceAndNothingSpawns) {
    build({});
    runFor(10);
    EXPECT_EQ(enemies(), 0);
    EXPECT_EQ(stored("Present_NPCs"), 0);
    int lines = 0;
    for (const auto& line : sl::Log::recent())
        lines += line.text.find("no templates or spawn points") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace game::test
