/*
 * Tests two ways of placing enemies: levels that spawn on a timed check until a kill quota is met,
 * and war zone volumes that spawn when the player walks in. Stored keys choose the level and the
 * enemy set, so they must be written before the scene is built. Results are read from the stored
 * counters, the living enemies and g_enemiesPlaced, which also covers enemies already dead and is
 * compared with a value taken earlier. Table tests build a new scene for each case, so no case
 * inherits another's state.
 */
#include <algorithm>

#include "_Scripts/Enemy_Spawner.h"
#include "_Scripts/Level_Managment.h"
#include "_Scripts/Spawn.h"
#include "tests/game/population/population_fixture.h"

namespace game::test {
namespace {

// One level's settings: kills needed, enemies alive at once, and the seconds added to the fixed 2
// s between checks. {3, 1, 4} therefore asks for three kills, one enemy at a time, with a check
// every 6 s.
struct LevelRow {
    int quota, atOnce, delay;
};

class LevelScene : public PopulationScene {
public:
    // Builds the controller with one start point per level (level n at x = 10 n), each with
    // `points` spawn points, after the store has been filled.
    Level_Managment& build(std::vector<LevelRow> rows, int points = -1) {
        buildManager();
        sl::SceneObject& holder = engine.createObject("Level_Managment");
        // Kept inactive until the start points and the Level rows exist, since the controller
        // picks its level from them when it starts.
        holder.setActive(false);
        levels = &holder.addComponent<Level_Managment>();
        int n = 0;
        for (const LevelRow& row : rows) {
            ++n;
            sl::SceneObject& start = holder.createChild("Start " + std::to_string(n));
            start.transform().setPosition({10.0f * n, 0, 0});
            // A negative value means as many points as the quota; 0 is a real choice and leaves
            // the start without points.
            const int count = points < 0 ? row.quota : points;
            for (int i = 0; i < count; ++i)
                start.createChild("Point").transform().setPosition({10.0f * n, 0, 5.0f + i});
            levels->Level.push_back({row.quota, row.atOnce, row.delay, {}});
        }
        holder.setActive(true);
        return *levels;
    }
    bool completed() { return shown(manager->LevelComplete); }

    Level_Managment* levels = nullptr;
};

class LevelMode : public LevelScene, public ::testing::Test {};

TEST_F(LevelMode, ChecksEveryDelayPlusTwoSecondsAndCompletesAtTheQuota) {
    store().setInt("Level_Number", 1);
    build({{3, 1, 4}});
    const int placed = g_enemiesPlaced;
    runFor(1.9);
    EXPECT_EQ(g_enemiesPlaced - placed, 0) << "nothing before the first check at 2 s";
    runFor(0.2);
    EXPECT_EQ(g_enemiesPlaced - placed, 1);
    EXPECT_EQ(stored("Present_NPCs"), 1);
    EXPECT_EQ(stored("Max_NPCs"), 1);

    // Checks at 8, 14, 20 s: each finds the previous enemy dead and spawns the next.
    for (int n = 2; n <= 3; ++n) {
        // From 2.1 s, the pass for n = 2 kills at 3.1 s, looks at 7.9 s and again at 8.1 s, either
        // side of the check at 8 s. The pass for n = 3 does the same around 14 s.
        runFor(1.0);
        kill();
        runFor(4.8);  // just before the next check
        EXPECT_EQ(g_enemiesPlaced - placed, n - 1);
        runFor(0.2);
        EXPECT_EQ(g_enemiesPlaced - placed, n) << "at the check " << n;
    }
    runFor(1.0);
    kill();
    EXPECT_EQ(stored("Kills"), 3);
    runFor(5.0);  // the check at 20 s sees the quota; completion waits 1 s
    EXPECT_FALSE(completed());
    EXPECT_EQ(stored("Level_Number"), 1);
    runFor(1.0);
    EXPECT_TRUE(completed());
    EXPECT_EQ(stored("Level_Number"), 2);
    EXPECT_EQ(stored("Level_Number_T0_Show"), 2);
    EXPECT_EQ(g_enemiesPlaced - placed, 4) << "the completing check still spawns one";
    EXPECT_FALSE(levels->chk);
    // Long enough for three more checks at 6 s intervals, so a loop still running would place more
    // enemies or raise the level number again.
    runFor(20);
    EXPECT_EQ(g_enemiesPlaced - placed, 4) << "the loop ends at the next check";
    EXPECT_EQ(stored("Level_Number"), 2);
}

// Several at once can spawn one past the quota; killing them all must still complete.
TEST_F(LevelMode, CompletesAfterSpawningPastTheQuota) {
    store().setInt("Level_Number", 1);
    build({{3, 2, 1}});  // checks at 2, 5, 8, 11, 14 ...
    // The checks at 2 and 5 s have filled both places, so one enemy must die before the check at 8
    // s can add the third.
    runFor(5.5);
    EXPECT_EQ(stored("Max_NPCs"), 2);
    kill();
    runFor(3);  // 8 s: third
    kill();
    runFor(3);  // 11 s: a fourth, past the quota
    EXPECT_EQ(stored("Max_NPCs"), 4);
    // Both remaining enemies die between two checks, so the kill count can step over the quota of
    // 3. Completion must accept more kills than the quota, not just the exact number.
    kill(2);
    EXPECT_GE(stored("Kills"), 3);
    runFor(6);
    EXPECT_TRUE(completed());
    EXPECT_EQ(stored("Level_Number"), 2);
}

TEST_F(LevelMode, StartResetsTheMatchCountersAndSeedsTheLevelKeys) {
    // Values left over from an earlier match, which the start has to wipe.
    for (const char* key : {"Kills", "Present_NPCs", "Max_NPCs", "HeadShot"})
        store().setInt(key, 7);
    build({{3, 1, 4}});
    // Well short of the first check at 2 s, so the zeros come from the reset and no spawn has
    // touched the counters yet.
    runFor(0.1);
    for (const char* key : {"Kills", "Present_NPCs", "Max_NPCs", "HeadShot"})
        EXPECT_EQ(stored(key), 0) << key;
    EXPECT_EQ(stored("Level_Number"), 1);
    EXPECT_EQ(stored("Level_Number_T0_Show"), 1);
}

TEST(LevelModeCases, StoredLevelNumberPicksTheStartOrFallsBackToLevelOne) {
    struct Case {
        int stored, played;
    };
    // Three levels are built, so 1 to 3 are valid. 0 and 4 sit just outside that range, -4 and 99
    // far outside it.
    for (Case c : {Case{2, 2}, {3, 3}, {0, 1}, {-4, 1}, {4, 1}, {99, 1}}) {
        SCOPED_TRACE(c.stored);
        LevelScene s;
        s.store().setInt("Level_Number", c.stored);
        // 5 matches no expected level, which shows whether the start left this key alone (valid
        // level) or rewrote it to 1 (fallback).
        s.store().setInt("Level_Number_T0_Show", 5);
        s.build({{3, 1, 4}, {4, 1, 3}, {5, 2, 2}});
        s.runFor(0.1);
        // The stored number counts from 1 and the index from 0: a stored 2 gives index 1 and the
        // start at x = 20.
        EXPECT_EQ(s.levels->current_Level, c.played - 1);
        EXPECT_FLOAT_EQ(s.playerObject().transform().position().x, 10.0f * c.played);
        // Here a start has as many points as its quota, and the quotas 3, 4 and 5 differ, so the
        // length tells whose points were collected.
        EXPECT_EQ(s.levels->spawnpointlenght, s.levels->Level[c.played - 1].maximum_Npcs);
        const bool fellBack = c.stored != c.played;
        EXPECT_EQ(s.stored("Level_Number"), c.played);
        EXPECT_EQ(s.stored("Level_Number_T0_Show"), fellBack ? 1 : 5);
    }
}

TEST(LevelModeCases, TemplatesFollowTheChosenEnemies) {
    struct Case {
        int zombie, human;
        const char* name;  // the one template of the set, or "" for the two soldiers
    };
    // The zombie choice wins when both are set, and the soldiers are used when neither is.
    // Human_Selected ends as 1 in all four cases.
    for (Case c : {Case{1, 0, "Walker"}, {1, 1, "Walker"}, {0, 1, ""}, {0, 0, ""}}) {
        SCOPED_TRACE(std::to_string(c.zombie) + "/" + std::to_string(c.human));
        LevelScene s;
        s.store().setInt("Zombie_Selected", c.zombie);
        s.store().setInt("Human_Selected", c.human);
        s.build({{3, 1, 4}});
        s.runFor(2.1);
        EXPECT_EQ(s.stored("Human_Selected"), 1);
        ASSERT_EQ(s.enemies(), 1);
        const std::string name = s.enemyNames()[0];
        if (*c.name) {
            EXPECT_EQ(name, c.name);
            EXPECT_EQ(s.levels->count, 1);
        } else {
            // Either soldier may be picked, so both names pass; the count of 2 confirms that the
            // whole set was loaded.
            EXPECT_TRUE(name == "Rifleman" || name == "Gunner") << name;
            EXPECT_EQ(s.levels->count, 2);
        }
    }
}

TEST(LevelModeCases, MissingSceneDataIsLoggedAndSkipped) {
    struct Case {
        const char* name;
        int points;      // spawn points under the start (-1: the quota)
        bool templates;  // the controller has enemy templates
        int spawned;     // after the first check
    };
    for (Case c : {Case{"fewer points than the quota", 1, true, 1},
                   {"no spawn points", 0, true, 0},
                   {"no templates", -1, false, 0}}) {
        SCOPED_TRACE(c.name);
        LevelScene s;
        s.build({{3, 1, 4}}, c.points);
        // With no zombie chosen the human set is the one in use, so emptying it leaves the
        // controller nothing to spawn from.
        if (!c.templates) s.manager->HumanNPC.clear();
        s.runFor(2.1);
        EXPECT_EQ(s.enemies(), c.spawned);
        EXPECT_EQ(s.stored("Present_NPCs"), c.spawned) << "only what was placed is counted";
        if (c.spawned == 0) {
            EXPECT_TRUE(sl::Log::contains("Level_Managment", sl::LogLevel::Error));
        }
    }
}

TEST_F(LevelMode, NoLevelsInTheSceneStartsNothing) {
    build({});
    // Runs past 2 s, when a level's first check would have come.
    runFor(3);
    EXPECT_EQ(enemies(), 0);
    EXPECT_FALSE(levels->chk);
    EXPECT_TRUE(sl::Log::contains("no levels", sl::LogLevel::Error));
}

// --- the war zone's volumes ----------------------------------------------------------------

class WarZone : public PopulationScene, public ::testing::Test {
protected:
    void build(int positions) {
        // Registered before the spawner is created, because the spawner loads its templates from
        // here.
        engine.templates().add("WarZone_NPC/Rifleman", enemyTemplate("Rifleman"));
        engine.templates().add("WarZone_NPC/Walker", enemyTemplate("Walker"));
        buildManager();
        // Without a collider on the player the volumes would have nothing to report.
        givePlayerBody();
        spawner = &engine.createObject("Enemy_Spawner").addComponent<Enemy_Spawner>();
        sl::SceneObject& v = volume("Spawn 1", {0, 1, 20});
        spawn = &v.addComponent<Spawn>();
        for (int i = 0; i < positions; ++i) {
            sl::SceneObject& p = engine.createObject("Position");
            p.transform().setPosition({float(i) * 2, 0, 30});
            spawn->Positions.emplace_back(&p);
        }
        // Starts hidden and is listed in the first volume's Triggers, so seeing it active proves
        // that the player's entry was handled.
        next = &volume("Spawn 2", {0, 1, 40});
        next->setActive(false);
        spawn->Triggers.emplace_back(next);
        runFor(0.1);
    }

    Enemy_Spawner* spawner = nullptr;
    Spawn* spawn = nullptr;
    sl::SceneObject* next = nullptr;
};

TEST_F(WarZone, SpawnerLoadsTheWarZoneTemplates) {
    build(0);
    EXPECT_EQ(spawner->count, 2);
    EXPECT_EQ(Enemy_Spawner::instance.get(), spawner);
}

TEST_F(WarZone, VolumeSpawnsAtEachPositionEveryTimeThePlayerEnters) {
    build(3);
    walkTo({0, 1, 20});
    EXPECT_EQ(enemies(), 3);
    EXPECT_EQ(stored("Present_NPCs"), 3);
    EXPECT_EQ(stored("Max_NPCs"), 3);
    EXPECT_TRUE(next->activeSelf()) << "the next volume is armed";
    for (auto* e : livingEnemies()) {
        EXPECT_FLOAT_EQ(e->object().transform().position().z, 30);
        EXPECT_EQ(e->object().transform().rotation(), sl::Quat::identity());
    }
    // Spawning follows entry, so the player has to step out before coming back. The first three
    // enemies are still alive, hence 3 + 3 = 6.
    walkTo({0, 1, 0});
    walkTo({0, 1, 20});
    EXPECT_EQ(enemies(), 6) << "the volume stays armed";
    EXPECT_EQ(stored("Present_NPCs"), 6);
    EXPECT_EQ(stored("Max_NPCs"), 6);
}

TEST_F(WarZone, BodyThatIsNotThePlayerSpawnsNothing) {
    build(3);
    sl::SceneObject& crate = engine.createObject("Crate");
    crate.transform().setPosition({0, 1, 0});
    crate.addComponent<sl::BoxCollider>(sl::Vec3{0.5f, 0.5f, 0.5f});
    // Lets the crate settle outside the volume first, so the move that follows is a real entry and
    // is ignored only because the crate is not the player.
    runFor(0.1);
    crate.transform().setPosition({0, 1, 20});
    runFor(0.2);
    EXPECT_EQ(enemies(), 0);
    EXPECT_EQ(stored("Present_NPCs"), 0);
    EXPECT_FALSE(next->activeSelf());
}

TEST_F(WarZone, EmptyPositionsAndNoSpawnerAreLoggedNotFatal) {
    build(2);
    // Added after two good positions: these must still get their enemies, and the empty one is
    // logged and passed over.
    spawn->Positions.emplace_back();  // an empty reference
    walkTo({0, 1, 20});
    EXPECT_EQ(enemies(), 2);
    EXPECT_TRUE(sl::Log::contains("empty position", sl::LogLevel::Error));
    spawner->object().setActive(false);
    engine.destroy(spawner->object());
    runFor(0.1);
    // The player is still inside the volume, so a second entry needs a step out first. With the
    // spawner gone the count must stay at 2.
    walkTo({0, 1, 0});
    walkTo({0, 1, 20});
    EXPECT_EQ(enemies(), 2);
    EXPECT_TRUE(next->activeSelf());
}

}  // namespace
}  // namespace game::test
