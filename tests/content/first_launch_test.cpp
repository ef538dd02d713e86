// A player's first launch: the front end shows a choice made, Play leads to a mission, and no
// map lets the player fall for ever.

#include <gtest/gtest.h>

#include <string>

#include "_Scripts/GameManager.h"
#include "content/components/ChoiceHighlight.h"
#include "platform/kit/player/player_movement.h"
#include "platform/media/input.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_panel.h"
#include "tests/content/content_fixture.h"

namespace sl::content::test {
namespace {

bool lit(ContentFixture& f, const std::string& path) {
    SceneObject* o = f.find(path);
    auto* h = o->getComponent<ChoiceHighlight>();
    return o->getComponent<Image>()->color == h->chosen;
}

TEST(FirstLaunch, ShowsSoldiersAndTheStoryChosenAndPlayOpensTheMissions) {
    ContentFixture f;
    ASSERT_TRUE(f.engine.loadSceneNow("WeaponSelect"));
    f.frames(3);
    EXPECT_TRUE(lit(f, "/Canvas/Human"));
    EXPECT_TRUE(lit(f, "/Canvas/Story"));
    EXPECT_FALSE(lit(f, "/Canvas/Zombie"));
    EXPECT_FALSE(lit(f, "/Canvas/Survival"));

    f.press("/Canvas/Play");
    f.frames(1);
    EXPECT_TRUE(f.shown("/Canvas/Level_Panel"));
    EXPECT_EQ(f.engine.pendingLoad(), nullptr) << "no match without content";
    f.press("/Canvas/Level_Panel/Card/Mission 1");
    ASSERT_TRUE(f.runUntil([&] { return f.engine.activeSceneName() == "Gameplay"; }));
    f.frames(2);
    EXPECT_TRUE(f.shown("/Level_Mode/Mission 1"));
    EXPECT_TRUE(f.shown("/Map 1"));
}

// The armoury's corner button goes back to the main menu; only the menu's EXIT, after its
// question, closes the game.
TEST(FirstLaunch, TheArmourysCornerButtonGoesBackInsteadOfQuitting) {
    ContentFixture f;
    Application::resetQuit();
    ASSERT_TRUE(f.engine.loadSceneNow("WeaponSelect"));
    f.frames(3);
    f.press("/Canvas/Main Menu/Play");
    f.runFor(0.5);
    ASSERT_FALSE(f.shown("/Canvas/Main Menu"));
    f.press("/Canvas/Menu Button");
    f.runFor(0.5);
    EXPECT_TRUE(f.shown("/Canvas/Main Menu"));
    EXPECT_FALSE(Application::quitRequested()) << "no quitting at once";
    Application::resetQuit();
}

// Pushed far off the map's edge (or into a scene with nothing to stand on), the player falls,
// reaches the floor of last resort and is back at the start, where the ground holds.
void fallsBackToTheStart(int mission, Vec3 push) {
    ContentFixture f;
    if (mission) {
        f.startMission(mission);
    } else {
        ASSERT_TRUE(f.engine.loadSceneNow(1));
    }
    f.frames(2);
    SceneObject& player = *f.find("/Player");
    const Vec3 start = player.transform().position();
    player.transform().setPosition(start + push);
    float lowest = start.y;
    bool back = false;
    for (int i = 0; i < 60 * 20 && !back; ++i) {
        f.frames(1);
        const Vec3 at = player.transform().position();
        lowest = std::min(lowest, at.y);
        back = lowest < start.y - 5 && distance(at, start) < 0.5f;
    }
    EXPECT_TRUE(back) << "lowest " << lowest;
    EXPECT_GT(lowest, player.getComponent<PlayerMovement>()->floorOfLastResort - 5);
    if (mission == 0) return;  // nothing to stand on: it falls again, and comes back
    f.frames(30);
    EXPECT_LT(distance(player.transform().position(), start), 1.0f) << "and stays there";
}

TEST(FloorOfLastResort, AFallOffAnyMapEndsBackAtTheStart) {
    {
        SCOPED_TRACE("no content at all");
        fallsBackToTheStart(0, {});
    }
    const Vec3 edges[] = {{400, 0, 0}, {-400, 0, 0}, {0, 0, 400}, {0, 0, -400}};
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE("off the edge of mission " + std::to_string(n));
        fallsBackToTheStart(n, edges[n % 4]);
    }
}

TEST(GameplayPanels, EveryPanelWithButtonsNeedsThePointerAndPlayDoesNot) {
    using game::GameManager;
    struct Case {
        const char* name;
        void (GameManager::*show)();
    };
    const Case cases[] = {{"fail", &GameManager::Game_Fail},
                          {"complete", &GameManager::Game_Complete},
                          {"pause", &GameManager::PausedHere},
                          {"loading", &GameManager::Restart}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ContentFixture f;
        f.store().setInt("Level_Mode", 1);
        ASSERT_TRUE(f.engine.loadSceneNow(1));
        f.frames(2);
        EXPECT_FALSE(PointerPanel::anyShown(f.engine)) << "in play the mouse looks";
        (GameManager::instance.get()->*c.show)();
        EXPECT_TRUE(PointerPanel::anyShown(f.engine));
    }
}

TEST(TouchButtons, ShowOnlyWhileThePlayerPlaysByTouch) {
    ContentFixture f;
    f.store().setInt("Level_Mode", 1);
    ASSERT_TRUE(f.engine.loadSceneNow(1));
    for (bool touch : {false, true, false}) {
        SCOPED_TRACE(touch ? "by touch" : "by keyboard and mouse");
        Input::setTouchInUse(touch);
        f.frames(1);
        for (const char* button : {"Fire", "Aim", "Jump", "Crouch", "Swap"})
            EXPECT_EQ(f.shown(std::string("/Canvas/GamePlay/") + button), touch) << button;
    }
    Input::reset();
}

}  // namespace
}  // namespace sl::content::test
