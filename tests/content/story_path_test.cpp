// The story as a player plays it: from the front end into mission 1, through it, on to
// mission 2, and back to the front end.

#include <gtest/gtest.h>

#include <vector>

#include "_Level_Scripts/Story_Levels.h"
#include "_Scripts/GameManager.h"
#include "platform/kit/enemies/enemy_damage.h"
#include "platform/kit/weapons/weapons_manager.h"
#include "tests/content/content_fixture.h"

namespace sl::content::test {
namespace {

std::vector<EnemyDamage*> living(const Engine& engine) {
    std::vector<EnemyDamage*> out;
    for (EnemyDamage* e : engine.findComponents<EnemyDamage>()) {
        if (!e->dead()) out.push_back(e);
    }
    return out;
}

// A player's shot that kills: through the kit's damage routine, from the player.
void shoot(ContentFixture& f, EnemyDamage& enemy) {
    Transform& player = f.find("/Player")->transform();
    enemy.applyDamage({.amount = 1000,
                       .direction = enemy.transform().position() - player.position(),
                       .attackerPosition = player.position(),
                       .attacker = &player,
                       .byPlayer = true});
}

TEST(StoryPath, FromStartUpThroughMissionOneToMissionTwoAndBack) {
    ContentFixture f;
    ASSERT_TRUE(f.engine.loadSceneNow(0));
    ASSERT_TRUE(f.runUntil([&] { return f.engine.activeSceneName() == "WeaponSelect"; }, 4 * 60))
        << "the splash leads to the front end";
    f.frames(3);

    EXPECT_TRUE(f.shown("/Canvas/Main Menu")) << "the front end opens on the main menu";
    f.press("/Canvas/Main Menu/Play");
    f.frames(2);
    EXPECT_FALSE(f.shown("/Canvas/Main Menu"));
    f.press("/Canvas/Human");
    f.press("/Canvas/Story");
    f.press("/Canvas/Thumbnail 0");
    f.frames(2);
    f.press("/Canvas/Play");
    f.frames(2);
    EXPECT_TRUE(f.shown("/Canvas/Level_Panel"));
    EXPECT_EQ(f.engine.pendingLoad(), nullptr) << "Play in story mode opens the missions only";
    f.press("/Canvas/Level_Panel/Card/Mission 1");
    ASSERT_TRUE(f.runUntil([&] { return f.engine.activeSceneName() == "Gameplay"; }, 120));

    // Mission 1 is on: its map is up, the player stands at its start with the chosen weapon.
    f.frames(2);
    EXPECT_TRUE(f.shown("/Level_Mode/Mission 1"));
    EXPECT_TRUE(f.shown("/Map 1"));
    EXPECT_FALSE(f.shown("/Map 2"));
    EXPECT_EQ(f.store().getInt("currentWeapon"), 0);
    EXPECT_EQ(f.engine.findComponent<WeaponsManager>()->currentSlot(), 3);
    const Vec3 start = f.find("/Level_Mode/Story/Start 1")->transform().position();
    EXPECT_LT(distance(f.find("/Player")->transform().position(), start), 0.5f);

    // The first guard, then the second once the first is down.
    ASSERT_EQ(living(f.engine).size(), 1u);
    shoot(f, *living(f.engine)[0]);
    f.frames(2);
    ASSERT_EQ(living(f.engine).size(), 1u) << "the second guard comes when the first falls";
    shoot(f, *living(f.engine)[0]);
    f.runFor(8.5);

    EXPECT_TRUE(f.shown("/Canvas/LevelComplete"));
    EXPECT_EQ(f.store().getInt("Level_Number"), 2);
    EXPECT_EQ(f.store().getInt("Kills"), 2);
    EXPECT_EQ(f.store().getInt("HightScore"), 100);

    // Next plays mission 2 in a fresh gameplay scene.
    game::GameManager* finished = game::GameManager::instance.get();
    f.press("/Canvas/LevelComplete/Card/Next");
    ASSERT_TRUE(f.runUntil(
        [&] {
            return game::GameManager::instance.get() != finished && game::GameManager::instance;
        },
        120));
    f.frames(2);
    EXPECT_TRUE(f.shown("/Level_Mode/Mission 2"));
    EXPECT_TRUE(f.shown("/Map 2"));
    EXPECT_FALSE(f.shown("/Map 1"));
    EXPECT_EQ(living(f.engine).size(), 1u);

    // The menu button leads back through the start scene to the front end.
    f.press("/Canvas/hud/Pause");
    f.press("/Canvas/GamePause/Card/Menu");
    ASSERT_TRUE(f.runUntil([&] { return f.engine.activeSceneName() == "WeaponSelect"; }, 400));
    EXPECT_EQ(f.engine.errorCount(), 0u);

    // The run as the analytics service saw it (the first manager stayed for all of it).
    const std::vector<std::string> expected{"Game_Start",
                                            "Play_Button_MainMenu",
                                            "Weapon selection",
                                            "LevelNumber1",
                                            "LevelsUnlocked0Started",
                                            "LevelsUnlocked0Completed",
                                            "LevelsUnlocked0Started",
                                            "Pause_Button",
                                            "Game_Start"};
    EXPECT_EQ(f.analyticsEvents(), expected);
}

}  // namespace
}  // namespace sl::content::test
