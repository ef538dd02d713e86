// Story progress as a returning player meets it: the mission buttons stay open after a replay,
// a mission is won once however often its objective is carried out, and the label names the
// mission that plays.

#include <gtest/gtest.h>

#include <string>

#include "platform/kit/enemies/body_part_damage.h"
#include "platform/kit/enemies/enemy_damage.h"
#include "platform/kit/hooks.h"
#include "platform/kit/player/player_movement.h"
#include "platform/ui/text.h"
#include "tests/content/content_fixture.h"

namespace sl::content::test {
namespace {

std::string missionButton(int n) {
    return "/Canvas/Level_Panel/Card/Mission " + std::to_string(n);
}

// A player who never misses: the first living enemy falls, by a head hit in mission 10.
void shootOne(ContentFixture& f, bool head) {
    Transform& me = f.find("/Player")->transform();
    for (EnemyDamage* enemy : f.engine.findComponents<EnemyDamage>()) {
        if (enemy->dead()) continue;
        if (!head) {
            enemy->applyDamage({.amount = 1000, .attackerPosition = me.position(), .attacker = &me, .byPlayer = true});
            return;
        }
        for (BodyPartDamage* part : enemy->object().getComponentsInChildren<BodyPartDamage>()) {
            if (part->kind != BodyPartDamage::Kind::Head || !part->enemyAlive()) continue;
            part->applyDamage({.amount = 10, .attackerPosition = me.position(), .attacker = &me, .byPlayer = true});
            hooks::headShot(part->object());
            return;
        }
    }
}

bool winMission(ContentFixture& f, int n) {
    return f.runUntil(
        [&] {
            shootOne(f, n == 10);
            return f.shown("/Canvas/LevelComplete");
        },
        60 * 30);
}

void openFrontEnd(ContentFixture& f) {
    ASSERT_TRUE(f.engine.loadSceneNow("WeaponSelect"));
    f.frames(3);
}

int openButtons(ContentFixture& f) {
    int open = 0;
    for (int n = 1; n <= 10; ++n) {
        SceneObject* b = f.find(missionButton(n));
        if (b && b->getComponent<Button>()->interactable && !b->child(2).activeSelf()) ++open;
    }
    return open;
}

TEST(MissionFrontier, ReplayingAnEarlierMissionLocksNothingThatWasOpen) {
    struct Case {
        const char* name;
        int storedLevel;  // 0: a fresh install, no key
        int play;         // the mission button pressed and won; 0: none
        int levelAfter;   // "Level_Number" once it is won
        int open;         // mission buttons open on the next visit
        int kept;         // the frontier kept under its own key
    };
    const Case cases[] = {
        {"fresh install", 0, 0, 0, 1, 0},
        {"fresh install, mission 1 won", 0, 1, 2, 3, 2},
        {"replay 1 after reaching 5", 5, 1, 2, 6, 5},
        {"reach 10 and win it", 10, 10, 11, 10, 10},
        {"replay 3 after the last mission", 11, 3, 4, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentFixture f;
        if (c.storedLevel) f.store().setInt("Level_Number", c.storedLevel);
        f.store().setInt("Level_Mode", 1);
        f.store().setInt("Human_Selected", 1);
        openFrontEnd(f);
        if (c.play) {
            f.press("/Canvas/Play");
            f.frames(1);
            f.press(missionButton(c.play));
            ASSERT_TRUE(f.runUntil([&] { return f.engine.activeSceneName() == "Gameplay"; }));
            f.frames(2);
            ASSERT_TRUE(winMission(f, c.play));
            EXPECT_EQ(f.store().getInt("Level_Number"), c.levelAfter)
                << "\"Level_Number\" keeps its meaning: the mission to play next";
            openFrontEnd(f);
        }
        EXPECT_EQ(openButtons(f), c.open);
        EXPECT_EQ(f.store().getInt("Mission_Reached"), c.kept);
    }
}

// Walks the player to `at` on the map's plan.
void walkTo(ContentFixture& f, int n, Vec3 at) {
    const Vec3 world = f.find("/Map " + std::to_string(n))->transform().transformPoint(at);
    f.find("/Player")->getComponent<PlayerMovement>()->teleport(world);
}

TEST(ObjectiveMissions, ARepeatedObjectiveNeverWinsTheMissionTwice) {
    struct Case {
        int mission;
        Vec3 approach;  // beside the objective, inside its volume
    };
    const Case cases[] = {{5, {12, 0, 20}}, {6, {3, 0, 18}}, {8, {6, 0, 17}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.mission));
        ContentFixture f;
        f.startMission(c.mission);
        f.frames(2);
        ASSERT_TRUE(f.runUntil([&] {
            shootOne(f, false);
            return f.store().getInt("Kills") == 4;
        }));
        // Press, leave, come back, press again: the second run of the objective lands while
        // every enemy is still down.
        for (int press = 0; press < 2; ++press) {
            walkTo(f, c.mission, c.approach);
            ASSERT_TRUE(f.runUntil([&] { return f.shown("/Canvas/hud/Pick"); }, 30));
            f.press("/Canvas/hud/Pick");
            f.runFor(1);
            walkTo(f, c.mission, {0, 0, 0});
            f.frames(5);
        }
        f.runFor(20);
        EXPECT_TRUE(f.shown("/Canvas/LevelComplete"));
        EXPECT_EQ(f.store().getInt("Level_Number"), c.mission + 1) << "one mission, one step on";
    }
}

TEST(MissionLabel, NamesTheMissionThatPlays) {
    struct Case {
        int stored;  // 0: no key
        const char* label;
    };
    const Case cases[] = {
        {0, "Level:1"}, {4, "Level:4"}, {11, "Level:1"}, {-1, "Level:1"}, {10, "Level:10"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ContentFixture f;
        f.store().setInt("Level_Mode", 1);
        if (c.stored) f.store().setInt("Level_Number", c.stored);
        ASSERT_TRUE(f.engine.loadSceneNow(1));
        f.frames(2);
        EXPECT_EQ(f.find("/Canvas/Objective_Box/Level")->getComponent<Text>()->text, c.label);
    }
}

}  // namespace
}  // namespace sl::content::test
