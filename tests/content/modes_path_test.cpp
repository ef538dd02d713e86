// The modes beyond the story as a player reaches them: the OPERATIONS choice and its cards,
// the numbered levels with their NEXT, the war zone and the mountain pass to their ends, and
// survival to its fail panel.

#include <gtest/gtest.h>

#include <vector>

#include "_Level_Scripts/Survival_Manager.h"
#include "_Scripts/GameManager.h"
#include "_Scripts/Level_Managment.h"
#include "content/components/MissionDifficulty.h"
#include "platform/kit/enemies/enemy_ai.h"
#include "platform/kit/enemies/enemy_damage.h"
#include "platform/kit/hud/world_marker.h"
#include "platform/kit/player/player_character.h"
#include "platform/kit/weapons/weapon_behaviour.h"
#include "platform/kit/weapons/weapons_manager.h"
#include "platform/ui/text.h"
#include "tests/content/content_fixture.h"
#include "wavespawner/WaveManager_New.h"

namespace sl::content::test {
namespace {

// Plays the modes outside the story from the front end to their ends, by pressing buttons, placing
// the player inside trigger volumes and killing enemies through the damage routine. It is both the
// content fixture and the gtest fixture, so each TEST_F gets a newly built one. Stored unlocks and
// level numbers go in first, then the front end is loaded, then a mode is started, and after that
// the helpers look at the enemies in the Gameplay scene. The helpers that kill or move use /Player
// without a null check, so they need that scene to be active.
class ModesPath : public ContentFixture, public ::testing::Test {
protected:
    // Starts from scene 0 and waits for it to move on to the menu by itself, as at a real launch.
    // A failed ASSERT here ends this helper only, not the test that called it.
    void toFrontEnd() {
        ASSERT_TRUE(engine.loadSceneNow(0));
        ASSERT_TRUE(runUntil([&] { return engine.activeSceneName() == "WeaponSelect"; }, 4 * 60));
        frames(3);
    }
    // OPERATIONS, PLAY and the card `name`; true when the gameplay scene came.
    bool deploy(const char* card) {
        // The mode has to be chosen before Play: with operations chosen, Play opens the cards and
        // loads nothing, and the card is what starts the match.
        press("/Canvas/Operations");
        press("/Canvas/Play");
        frames(2);
        EXPECT_TRUE(shown("/Canvas/Operations_Panel"));
        press(std::string("/Canvas/Operations_Panel/Card/Card ") + card);
        frames(2);
        return runUntil([&] { return engine.activeSceneName() == "Gameplay"; }, 4 * 60);
    }
    // Each hit is marked as the player's and carries his transform as attacker, so the kills are
    // put down to him although no gun is fired. Enemies already dead are skipped and take no
    // second hit.
    void killAll() {
        Transform& player = find("/Player")->transform();
        for (EnemyDamage* e : engine.findComponents<EnemyDamage>()) {
            if (e->dead()) continue;
            e->applyDamage({.amount = 1000, .attackerPosition = player.position(), .attacker = &player, .byPlayer = true});
        }
    }
    // Dead enemies can still be among the components found, so each one is asked; the size of the
    // list would count too many.
    int living() {
        int n = 0;
        for (EnemyDamage* e : engine.findComponents<EnemyDamage>())
            n += !e->dead();
        return n;
    }
    bool completed() { return shown("/Canvas/LevelComplete"); }
    // Every living enemy fights with the skill of the mode's step `step`.
    void expectStep(int step) {
        SCOPED_TRACE("step " + std::to_string(step));
        // The expected time comes from the same MissionDifficulty function for the given step, so
        // retuning its numbers does not break these tests. Reaction time stands in for the whole
        // skill.
        const float want = MissionDifficulty::skillForStep(step).reactionTime;
        int checked = 0;
        for (EnemyAI* ai : engine.findComponents<EnemyAI>()) {
            auto* damage = ai->object().getComponent<EnemyDamage>();
            if (!damage || damage->dead()) continue;
            EXPECT_FLOAT_EQ(ai->reactionTime, want);
            ++checked;
        }
        // With no living enemy the loop compares nothing and would pass, so at least one must have
        // been checked.
        EXPECT_GT(checked, 0) << "no enemy to check";
    }
    // Returns shortly after the match begins, before the tests count on any enemy; callers run
    // about 2.2 s more to have the first wave up.
    void startSurvival() {
        toFrontEnd();
        press("/Canvas/Survival");
        press("/Canvas/Play");
        ASSERT_TRUE(runUntil([&] { return engine.activeSceneName() == "Gameplay"; }, 4 * 60));
        frames(2);
    }
    // Null when the player carries no WeaponsManager or nothing is current. The pointer belongs to
    // the player of the running match, so fetch it again after another scene load.
    WeaponBehaviour* playerGun() {
        auto* weapons = find("/Player")->getComponentInChildren<WeaponsManager>();
        return weapons ? weapons->current() : nullptr;
    }
    // Sets the position directly, 0.1 above the volume's own, without crossing the ground between.
    // The six frames give the volume time to notice the player and act.
    void walkInto(const std::string& path) {
        find("/Player")->transform().setPosition(find(path)->transform().position() +
                                                 Vec3{0, 0.1f, 0});
        frames(6);
    }
};

TEST_F(ModesPath, OneModeAtATimeShowsAsChosen) {
    toFrontEnd();
    press("/Canvas/Operations");
    frames(2);
    // The three modes are separate stored numbers, so choosing one has to clear the others as well
    // as set its own.
    EXPECT_EQ(store().getInt("Operations_Mode"), 1);
    EXPECT_EQ(store().getInt("Level_Mode"), 0);
    EXPECT_EQ(store().getInt("Survival_Mode"), 0);
    press("/Canvas/Story");
    frames(2);
    EXPECT_EQ(store().getInt("Operations_Mode"), 0) << "STORY takes the choice back";
    press("/Canvas/Operations");
    press("/Canvas/Survival");
    frames(2);
    EXPECT_EQ(store().getInt("Operations_Mode"), 0);
    EXPECT_EQ(store().getInt("Survival_Mode"), 1);
}

TEST_F(ModesPath, NumberedLevelsFromTheOperationsCardToTheNextLevel) {
    toFrontEnd();
    press("/Canvas/Operations");
    press("/Canvas/Play");
    frames(2);
    EXPECT_EQ(engine.pendingLoad(), nullptr) << "PLAY in operations opens the cards only";
    press("/Canvas/Operations_Panel/Card/Card JUNGLE");
    frames(2);
    EXPECT_FALSE(shown("/Canvas/Deploying")) << "a locked card does not deploy";
    EXPECT_TRUE(shown("/Canvas/Operations_Panel/Card/Card JUNGLE/Locked"));
    press("/Canvas/Operations_Panel/Card/Card SLUM STREET");
    frames(2);
    EXPECT_TRUE(shown("/Canvas/Deploying"));
    // This stays short of the 2 s wait, so a scene that loads too early is caught here.
    runFor(1.5);
    EXPECT_EQ(engine.activeSceneName(), "WeaponSelect") << "the loading script waits 2 s";
    ASSERT_TRUE(runUntil([&] { return engine.activeSceneName() == "Gameplay"; }, 4 * 60));
    frames(2);

    EXPECT_TRUE(shown("/Operations/Level_Data"));
    EXPECT_FALSE(shown("/Operations/WarZone_Data"));
    EXPECT_FALSE(shown("/Level_Mode")) << "the story director stays out of the levels";
    EXPECT_EQ(store().getString("MODE"), "NULL");
    auto* levels = game::Level_Managment::instance.get();
    ASSERT_NE(levels, nullptr);
    // current_Level counts from 0 and the stored Level_Number from 1: level 1 is index 0, and
    // after the win the store holds 2 while the next match runs index 1.
    EXPECT_EQ(levels->current_Level, 0);
    const Vec3 start =
        find("/Operations/Level_Data/Level_Managment/Level 1")->transform().position();
    EXPECT_LT(distance(find("/Player")->transform().position(), start), 0.5f);

    // Each round waits for somebody to be alive before killing, because the level does not put all
    // its enemies up at once.
    for (int kill = 0; kill < 3; ++kill) {
        ASSERT_TRUE(runUntil([&] { return living() > 0; }, 12 * 60)) << "enemy " << kill + 1;
        killAll();
    }
    ASSERT_TRUE(runUntil([&] { return completed(); }, 10 * 60));
    EXPECT_EQ(store().getInt("Level_Number"), 2);
    // Next leads from Gameplay to Gameplay, so the scene's name cannot show that the new one has
    // come. The address of the active scene is compared instead, and the old scene is never read
    // through this pointer.
    const Scene* first = &engine.activeScene();
    press("/Canvas/LevelComplete/Card/Next");
    ASSERT_TRUE(runUntil([&] { return &engine.activeScene() != first; }, 4 * 60));
    frames(2);
    EXPECT_EQ(game::Level_Managment::instance->current_Level, 1) << "Next plays level 2";
    EXPECT_TRUE(shown("/Operations/Level_Data"));
}

TEST_F(ModesPath, WarZoneUnlocksWithMissionFourAndEndsAtTheExtraction) {
    // Written before the front end loads, so the card is already open when the panel comes up.
    // WinningMissionFourOpensTheJungle covers how the flag is earned.
    store().setInt("Jungle_Unlocked", 1);
    toFrontEnd();
    EXPECT_TRUE(deploy("JUNGLE"));
    frames(2);
    EXPECT_TRUE(shown("/Operations/WarZone_Data"));
    EXPECT_FALSE(shown("/Operations/Level_Data"));
    EXPECT_EQ(store().getInt("WarZone"), 0) << "the one-shot flag is spent";
    EXPECT_FALSE(shown("/Operations/WarZone_Data/Spawn 2"));
    walkInto("/Operations/WarZone_Data/Spawn 1");
    EXPECT_EQ(living(), 2);
    EXPECT_EQ(store().getInt("Present_NPCs"), 2);
    EXPECT_TRUE(shown("/Operations/WarZone_Data/Spawn 2")) << "the next volume is armed";
    // Spawn 2 is armed but not entered: clearing the first volume and reaching the extraction is
    // enough to finish.
    killAll();
    walkInto("/Operations/WarZone_Data/Extraction");
    EXPECT_TRUE(completed());
}

TEST_F(ModesPath, MountainPassIsWonWhenEveryWaveIsInAndDown) {
    store().setInt("Mountain_Unlocked", 1);
    toFrontEnd();
    EXPECT_TRUE(deploy("MOUNTAIN PASS"));
    frames(2);
    ASSERT_TRUE(shown("/Operations/Wave_Data"));
    game::GameManager::instance->OnAutoFire();  // off: every enemy of a wave stands to be counted
    std::vector<int> sizes;
    for (int wave = 1; wave <= 4; ++wave) {
        const std::string volume = "/Operations/Wave_Data/Wave " + std::to_string(wave);
        ASSERT_TRUE(runUntil([&] { return shown(volume); }, 10 * 60)) << volume;
        auto* marker = find(volume)->getComponent<WorldMarker>();
        ASSERT_NE(marker, nullptr) << "the way on is marked";
        EXPECT_EQ(marker->label, "WAVE " + std::to_string(wave));
        walkInto(volume);
        // The largest wave has five enemies, about 15 s at that pace, so 25 s leaves room for
        // every wave to be complete when it is counted.
        runFor(25);  // the whole wave, 3 s an enemy
        sizes.push_back(living());
        // Checked while the wave still stands: even in round 4, with the last enemy sent in, the
        // win has to wait for the kills.
        EXPECT_FALSE(completed());
        killAll();
    }
    EXPECT_EQ(sizes, (std::vector<int>{2, 3, 4, 5}));
    ASSERT_TRUE(runUntil([&] { return completed(); }, 60));
    // 2 + 3 + 4 + 5 = 14, so each enemy is counted exactly once.
    EXPECT_EQ(store().getInt("Kills"), 14);
}

TEST_F(ModesPath, SurvivalWavesUntilThePlayerFalls) {
    toFrontEnd();
    press("/Canvas/Survival");
    press("/Canvas/Play");
    ASSERT_TRUE(runUntil([&] { return engine.activeSceneName() == "Gameplay"; }, 4 * 60));
    frames(2);
    EXPECT_TRUE(shown("/Survival_Mode"));
    EXPECT_FALSE(shown("/Operations"));
    EXPECT_GE(find("/Survival_Mode/Survival_Manager/Spawn Points")->childCount(), 12u);
    runFor(2.2);
    EXPECT_EQ(living(), 3);
    killAll();
    runFor(2.2);
    EXPECT_EQ(living(), 4) << "a quick clear grows the next wave";
    EXPECT_NE(find("/Canvas/Objective_Box/Level")->getComponent<Text>()->text.find("WAVE 2"),
              std::string::npos);
    find("/Player")->getComponent<PlayerCharacter>()->applyDamage(10000, nullptr, false);
    frames(2);
    EXPECT_TRUE(shown("/Canvas/LevelOver"));
    frames(2);
    // The record is the wave reached, not the last one cleared: the player falls while wave 2 is
    // still standing.
    EXPECT_EQ(store().getInt("Survival_Best_Wave"), 2);
}

// The enemies' skill follows the step of the mode, never the story's progress: a player who
// has finished the story meets survival's first wave as gently as a new player.
TEST_F(ModesPath, SurvivalWavesFightHarderWaveByWaveWhateverTheStory) {
    store().setInt("Level_Number", 10);
    startSurvival();
    runFor(2.2);
    expectStep(1);
    killAll();
    runFor(2.2);
    expectStep(2);
}

// Survival's first wave is three riflemen at once: a new player who stands in the open and
// has not found them yet keeps most of his health for a minute.
TEST_F(ModesPath, TheFirstSurvivalWaveGivesANewPlayerTime) {
    startSurvival();
    game::GameManager::instance->OnAutoFire();  // off: the player does not shoot
    auto* me = find("/Player")->getComponent<PlayerCharacter>();
    const float full = me->hitPoints;
    runFor(60);
    // Had the wave been killed, the health left would say nothing about how hard it fights.
    ASSERT_EQ(living(), 3) << "the wave is still up";
    // The two bounds work together: from 100 points, for example, he must end above 75 but below
    // 100, so enemies that never hit fail the test as surely as enemies that hit too hard.
    EXPECT_GT(me->hitPoints, full * 0.75f);
    EXPECT_LT(me->hitPoints, full) << "but they do fight";
}

TEST_F(ModesPath, NumberedLevelsFightAsHardAsTheirNumber) {
    for (int number : {1, 4}) {
        SCOPED_TRACE(number);
        // Both rounds share one store, so the number is written again before each. Level 1 must
        // give index 0 and step 1, level 4 index 3 and step 4.
        store().setInt("Level_Number", number);
        toFrontEnd();
        ASSERT_TRUE(deploy("SLUM STREET"));
        frames(2);
        ASSERT_EQ(game::Level_Managment::instance->current_Level, number - 1);
        ASSERT_TRUE(runUntil([&] { return living() > 0; }, 12 * 60));
        frames(2);
        expectStep(number);
    }
}

TEST_F(ModesPath, TheJungleAndThePassFightHarderAlongTheRoute) {
    store().setInt("Jungle_Unlocked", 1);
    store().setInt("Mountain_Unlocked", 1);
    toFrontEnd();
    ASSERT_TRUE(deploy("JUNGLE"));
    frames(2);
    for (int volume : {1, 2}) {
        walkInto("/Operations/WarZone_Data/Spawn " + std::to_string(volume));
        expectStep(volume);
        killAll();
    }
    // The jungle is left unfinished on purpose; loading the front end again is enough to start the
    // second route.
    toFrontEnd();
    ASSERT_TRUE(deploy("MOUNTAIN PASS"));
    frames(2);
    for (int wave : {1, 2}) {
        const std::string volume = "/Operations/Wave_Data/Wave " + std::to_string(wave);
        ASSERT_TRUE(runUntil([&] { return shown(volume); }, 10 * 60)) << volume;
        walkInto(volume);
        runFor(25);
        expectStep(wave);
        killAll();
    }
}

// Beyond the story every kill refills the guns' reserve by a magazine, up to what they
// started with; the story's ammunition stays as it is.
TEST_F(ModesPath, EachKillBeyondTheStoryHandsAMagazineBack) {
    startSurvival();
    runFor(2.2);
    WeaponBehaviour* gun = playerGun();
    ASSERT_NE(gun, nullptr);
    // Read before any kill, so this is the starting reserve that the refill may not exceed.
    const int full = gun->ammo;
    ASSERT_GT(gun->magazineSize, 0);
    gun->ammo = 0;
    killAll();  // the first wave's three
    frames(2);
    // Three kills offer three magazines, capped at the start: with magazines of 30 and a reserve
    // of 60, min(60, 90) gives 60.
    EXPECT_EQ(gun->ammo, std::min(full, 3 * gun->magazineSize));
    runFor(2.2);
    // With a single round missing, the next wave offers more than fits, so the cap itself is put
    // to the test.
    gun->ammo = full - 1;
    killAll();
    frames(2);
    EXPECT_EQ(gun->ammo, full) << "never past the reserve it started with";

    // startSurvival left this at 1 in the store, and it must be cleared before the mission starts
    // for the match to count as story.
    store().setInt("Survival_Mode", 0);  // as STORY leaves it
    startMission(1);
    frames(3);
    gun = playerGun();
    ASSERT_NE(gun, nullptr);
    gun->ammo = 0;
    killAll();
    frames(2);
    EXPECT_EQ(gun->ammo, 0) << "the story hands nothing back";
}

TEST_F(ModesPath, WinningMissionFourOpensTheJungle) {
    store().setInt("Level_Mode", 1);
    store().setInt("Level_Number", 4);
    ASSERT_TRUE(engine.loadSceneNow(1));
    frames(3);
    // Calls the win directly, since only what it unlocks matters here, not how the mission is
    // fought.
    game::GameManager::instance->Game_Complete();
    // The number moves on before the unlock is checked two frames later, so the jungle must open
    // even though the store no longer says 4.
    store().setInt("Level_Number", 5);  // as the director leaves it
    frames(2);
    EXPECT_EQ(store().getInt("Jungle_Unlocked"), 1);
    // The mountain has a flag of its own, which this mission must leave alone.
    EXPECT_EQ(store().getInt("Mountain_Unlocked"), 0);
}

}  // namespace
}  // namespace sl::content::test
