/*
 * Plays the story missions from the stored number to the complete or failed panel. Mission scripts
 * watch the kill and head shot counters and the objective flags during engine frames. When a
 * script's completion step fires, 3 s pass before the director shows its banner and 5 s more
 * before the next number is stored and the panel appears, hence the waits of 8.1 s. A frame must
 * run after the last kill or flag, because the scripts notice a change only in their tick.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/kit/hooks.h"
#include "tests/game/story_fixture.h"

namespace game::test {
namespace {

class Story : public StoryFixture, public ::testing::Test {
protected:
    // Raises the counter through the hook without hurting an enemy, so head hits and kills can be
    // set independently. One object is enough for all the calls.
    void headShots(int count) {
        sl::SceneObject& part = engine.createObject("Head");
        for (int i = 0; i < count; ++i)
            sl::kitHooks().headShot(part);
    }
    int levelNumber() { return store().getInt("Level_Number"); }
};

TEST_F(Story, MissionOneFromTheFirstFrameToTheCompletePanel) {
    build(1);
    engine.frame(kFrame);
    EXPECT_EQ(director->level->text, "Level:1");
    EXPECT_EQ(director->objective_text->text, "objective 1");
    EXPECT_TRUE(shown(director->Objective_Box));
    EXPECT_TRUE(missions[0]->activeSelf());
    EXPECT_FLOAT_EQ(manager->FPS_Player->transform().position().x, 10.0f);
    ASSERT_EQ(livingEnemies().size(), 1u);

    // The guards come one at a time: the second is placed in the frame after the first one's kill
    // is counted.
    kill();
    engine.frame(kFrame);  // the second guard comes
    ASSERT_EQ(livingEnemies().size(), 1u);
    kill();
    engine.frame(kFrame);  // the completion step fires in this tick
    runFor(2.95);
    EXPECT_FALSE(shown(director->Objective_Complete));
    runFor(0.1);
    EXPECT_TRUE(shown(director->Objective_Complete));  // 3 s: the banner, the HUD hidden
    EXPECT_FALSE(shown(manager->hud));

    // A pause stands the director's 5 s wait still.
    runFor(1.0);
    manager->PausedHere();
    runFor(0.6);
    EXPECT_EQ(engine.clock().timeScale, 0.0f);
    engine.runFrames(600, kFrame);
    EXPECT_EQ(levelNumber(), 1);
    manager->Resume();
    // The 5 s wait had used 0.05 s when the banner was checked, then 1.0 s, then the 0.5 s a pause
    // takes to stop the clock: 1.55 s. Another 3.3 s makes 4.85 s, still short, and the 0.3 s
    // after that crosses the mark. Time counted during the pause would have ended the wait early.
    runFor(3.3);
    EXPECT_EQ(levelNumber(), 1);
    EXPECT_FALSE(shown(manager->LevelComplete));
    runFor(0.3);
    EXPECT_EQ(levelNumber(), 2);
    EXPECT_TRUE(shown(manager->LevelComplete));
    EXPECT_FALSE(shown(manager->FPS_Player));
}

TEST_F(Story, DirectorStartsTheStoredMission) {
    // The label names the mission that plays, whatever was stored.
    struct Case {
        int stored;  // 0: no key
        int mission;
    };
    // Past the last mission, and at 0 or below, the story starts over.
    const Case cases[] = {{3, 3},  {0, 1}, {kMissions + 1, 1}, {-4, 1}, {2147483647, 1},
                          {kMissions, kMissions}};
    for (const Case& c : cases) {
        StoryFixture f;
        // A negative number is stored here and build() is given 0, which leaves the key as it is.
        if (c.stored < 0) f.store().setInt("Level_Number", c.stored);
        f.build(c.stored < 0 ? 0 : c.stored);
        f.store().setInt("Kills", 5);
        // A count left over from earlier play. The start must clear it, or mission 10, which is
        // won at five head hits, would begin with two.
        f.store().setInt("HeadShot", 2);
        f.engine.frame(kFrame);
        const std::string label = "Level:" + std::to_string(c.mission);
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        EXPECT_EQ(f.director->level->text, label);
        // The stored number is corrected as well as the label, so a stored -4 reads 1 after the
        // first frame.
        EXPECT_EQ(f.store().getInt("Level_Number"), c.mission);
        EXPECT_EQ(f.director->objective_text->text, "objective " + std::to_string(c.mission));
        for (int n = 1; n <= kMissions; ++n)
            EXPECT_EQ(f.missions[n - 1]->activeSelf(), n == c.mission);
        EXPECT_FLOAT_EQ(f.manager->FPS_Player->transform().position().x, c.mission * 10.0f);
        EXPECT_EQ(f.store().getInt("HeadShot"), 0);
    }
}

TEST_F(Story, EnemyTemplatesFollowTheChosenType) {
    struct Case {
        int zombie, human;
        std::size_t templates;
    };
    // With both flags set the result is 1, the same as for zombies alone, and not the 3 that
    // adding both lists would give.
    for (Case c : {Case{1, 1, 1}, Case{0, 1, 2}, Case{1, 0, 1}}) {
        StoryFixture f;
        f.build(3);
        // build() stores Human_Selected as 1, so the flags are set after it, and before the first
        // frame, when the director reads them.
        f.store().setInt("Zombie_Selected", c.zombie);
        f.store().setInt("Human_Selected", c.human);
        f.engine.frame(kFrame);
        EXPECT_EQ(f.director->NPCS.size(), c.templates);
    }
    StoryFixture neither;
    neither.build(3);
    // With no type chosen, the director must keep the templates the scene gave it and not empty
    // the list.
    neither.store().setInt("Human_Selected", 0);
    neither.director->NPCS = {enemyTemplate("SceneOwn")};
    neither.engine.frame(kFrame);
    ASSERT_EQ(neither.director->NPCS.size(), 1u);
    EXPECT_EQ(neither.director->NPCS[0]->name, "SceneOwn");
}

// Plays a mission to its end: kills whatever lives, carries out the objective, waits.
int playOut(StoryFixture& f, int mission) {
    // Guards the objective so that it is carried out a single time, in the first frame that ends
    // with no enemy alive.
    bool objectiveDone = false;
    // There is no early exit: the frames left over after the last kill let the banner and the
    // director's wait run out.
    for (int frame = 0; frame < 2000; ++frame) {
        f.engine.frame(kFrame);
        if (!f.livingEnemies().empty()) {
            f.kill();
            // One kill per frame, so that the script sees each count and can place the next enemy
            // before the emptiness check.
            continue;
        }
        if (objectiveDone) continue;
        objectiveDone = true;  // carried out once: each time it is, the step fires again
        if (mission == 5) Level_5::instance->File_Picked = true;
        if (mission == 6) Level_6::instance->Tank_Destroyed = true;
        if (mission == 8) Level_8::instance->Com_Destroyed = true;
    }
    // A kill takes one from Present_NPCs and adds one to Kills, so the sum stays equal to the
    // number of enemies the mission has counted in.
    return f.store().getInt("Present_NPCs") + f.store().getInt("Kills");
}

TEST_F(Story, EveryMissionCountsTheEnemiesItPlaces) {
    // Entry n - 1 belongs to mission n. Adding a mission without adding its number here leaves a
    // 0, which then fails the comparison.
    const std::array<int, kMissions> expected = {2, 2, 1, 1, 4, 4, 5, 4, 3, 8};
    for (int mission = 1; mission <= kMissions; ++mission) {
        StoryFixture f;
        f.build(mission);
        // Cleared after build() and before the first frame, so that the sum starts from nothing.
        f.store().setInt("Present_NPCs", 0);
        SCOPED_TRACE("mission " + std::to_string(mission));
        EXPECT_EQ(playOut(f, mission), expected[mission - 1]);
        // The counters could agree with each other and still be wrong, so the total is also
        // checked against the enemies actually placed.
        EXPECT_EQ(f.enemiesPlaced(), expected[mission - 1]);
        if (mission == 4) {
            EXPECT_TRUE(f.sniper->haveWeapon);
        }
        // Mission 10 is lost when all eight fall without five head hits.
        if (mission == 10) {
            EXPECT_TRUE(f.shown(f.manager->LevelOver));
        } else {
            EXPECT_TRUE(f.shown(f.manager->LevelComplete));
            EXPECT_EQ(f.store().getInt("Level_Number"), mission + 1);
        }
    }
}

TEST_F(Story, MissionSevenStartsWithTwoAndSurvivesADoubleKill) {
    build(7);
    engine.frame(kFrame);
    // One from the script's first frame, one from the step at 0 kills in its first tick,
    // which comes in the same engine frame.
    EXPECT_EQ(livingEnemies().size(), 2u);
    EXPECT_EQ(store().getInt("Present_NPCs"), 2);
    // Kills jumps from 0 to 2, so the script does not see a count of 1. A step that waited for
    // exactly 1 would be lost and the mission would stall.
    kill(2);  // both in one frame
    EXPECT_EQ(store().getInt("Kills"), 2);
    engine.frame(kFrame);
    EXPECT_EQ(livingEnemies().size(), 1u);  // the skipped step at 1 still brings one
    // One enemy lives at 2 kills. Each kill brings one more until the fifth brings none, which
    // ends the loop: two at the start and three after them.
    while (!livingEnemies().empty()) {
        kill();
        engine.frame(kFrame);
    }
    EXPECT_EQ(store().getInt("Kills"), 5);
    runFor(8.1);
    EXPECT_TRUE(shown(manager->LevelComplete));
}

TEST_F(Story, MissionTenIsWonByFiveHeadHits) {
    build(10);
    engine.frame(kFrame);
    EXPECT_EQ(livingEnemies().size(), 3u);
    EXPECT_EQ(store().getInt("Present_NPCs"), 3);
    // Four is one short of winning, and 9 s is longer than the 8 s a completion takes, so a win at
    // four would show.
    headShots(4);
    engine.frame(kFrame);
    runFor(9);
    EXPECT_FALSE(shown(manager->LevelComplete));
    headShots(1);  // with all three still alive
    engine.frame(kFrame);
    runFor(8.1);
    EXPECT_TRUE(shown(manager->LevelComplete));
    // The number is stored as 11 although it lies past the tenth mission. Starting over at 1 is
    // left to the next start.
    EXPECT_EQ(store().getInt("Level_Number"), 11);
}

TEST_F(Story, MissionTenIsLostAtEightKillsEvenAfterADoubleKill) {
    build(10);
    engine.frame(kFrame);
    kill(2);
    engine.frame(kFrame);
    EXPECT_EQ(livingEnemies().size(), 3u);  // 1 left + the spawns at 1 and 2 kills
    // One head hit short, so the mission can end only by the eighth kill.
    headShots(4);
    while (!livingEnemies().empty()) {
        kill();
        engine.frame(kFrame);
    }
    EXPECT_EQ(store().getInt("Kills"), 8);
    EXPECT_TRUE(shown(manager->LevelOver));
    // Longer than the 8 s of a completion, so a win that was wrongly started along with the loss
    // would show.
    runFor(10);
    EXPECT_FALSE(shown(manager->LevelComplete));
}

TEST_F(Story, MissionTenFailAndWinInOneFrameEndsComplete) {
    build(10);
    engine.frame(kFrame);
    headShots(4);
    // Stops at seven kills with four head hits, one short of both the loss and the win.
    while (store().getInt("Kills") < 7) {
        kill();
        engine.frame(kFrame);
    }
    // The eighth kill and the fifth head hit fall before the same frame, so one tick finds both
    // conditions met. The failure shows at once, and the completion, 8 s later, replaces it.
    kill();
    headShots(1);
    engine.frame(kFrame);
    EXPECT_TRUE(shown(manager->LevelOver));
    runFor(8.1);
    EXPECT_TRUE(shown(manager->LevelComplete));
    EXPECT_FALSE(shown(manager->LevelOver));
}

TEST_F(Story, ObjectiveMissionWaitsForBothKillsAndFlag) {
    for (bool objectiveFirst : {true, false}) {
        StoryFixture f;
        f.build(5);
        f.engine.frame(kFrame);
        EXPECT_TRUE(f.shown(Level_5::instance->File));
        // In the first pass the flag is set before any kill and has to wait for the four kills. In
        // the second the kills come first and must not complete the mission without the flag.
        if (objectiveFirst) Level_5::instance->File_Picked = true;
        for (int i = 0; i < 4; ++i) {
            f.kill();
            f.engine.frame(kFrame);
        }
        f.runFor(9);
        // objectiveFirst is also the expected result: by now the first pass has met both
        // conditions and the second just the kills.
        EXPECT_EQ(f.shown(f.manager->LevelComplete), objectiveFirst);
        if (!objectiveFirst) {
            Level_5::instance->File_Picked = true;
            f.engine.frame(kFrame);
            EXPECT_FALSE(Level_5::instance->File_Picked);  // the step took it
            f.runFor(8.1);
            EXPECT_TRUE(f.shown(f.manager->LevelComplete));
        }
    }
}

TEST_F(Story, CompleteTwiceAdvancesTwice) {
    build(2);
    engine.frame(kFrame);
    // complete() is called directly, which skips the 3 s before the banner and leaves the 5 s
    // wait.
    director->complete();
    runFor(1);
    director->complete();
    // The calls at 0 s and 1 s each run their own wait. At 5.05 s the first has ended, giving 3,
    // and at 6.05 s the second, giving 4. The later call neither cancels nor joins the earlier
    // one.
    runFor(4.05);
    EXPECT_EQ(levelNumber(), 3);
    runFor(1);
    EXPECT_EQ(levelNumber(), 4);
}

}  // namespace
}  // namespace game::test
