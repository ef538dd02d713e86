/*
 * Checks how the front end moves between scenes: the loading bar and its label, the splash and
 * loading delays, the content shown for a mode, and the delayed closing of a panel. Most tests run
 * the engine frame by frame, watching pendingScene() for a load that has been asked for and
 * activeSceneName() for one that has finished. The time scale decides whether a delay runs at all,
 * so the delay tests set it before the wait begins. Loops that wait for an event have a frame
 * limit, so a missing event ends in a failed check and not in a hang.
 */
#include <memory>
#include <string>
#include <vector>

#include "_Scripts/LevelLoading.h"
#include "_Scripts/LoadMenu.h"
#include "_Scripts/Loading_Script.h"
#include "_Scripts/Mode_Check.h"
#include "_Scripts/PanelSwitching.h"
#include "platform/media/animation_player.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace game::test {
namespace {

// --- loading screens -------------------------------------------------------------------------

TEST(LoadingLabel, ReadsTheLoadersProgressAsAShareOfItsEnd) {
    struct Case {
        float progress;
        float fill;
        const char* label;
    };
    // The fill is progress / 0.9, held to 0..1: 0.45 / 0.9 = 0.5, while 1.0 would give 1.11 and
    // stops at 1, and -0.2 stops at 0. The label is the fill times 100 without trailing zeros, so
    // 0.5 / 0.9 reads 55.55556%.
    const Case cases[] = {
        {0.0f, 0.0f, "0%"},     {0.45f, 0.5f, "50%"}, {0.5f, 0.5555556f, "55.55556%"},
        {0.9f, 1.0f, "100%"},   {1.0f, 1.0f, "100%"}, {-0.2f, 0.0f, "0%"},
        {0.225f, 0.25f, "25%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        EXPECT_FLOAT_EQ(LevelLoading::barFill(c.progress), c.fill);
        EXPECT_EQ(LevelLoading::progressLabel(c.progress), c.label);
    }
}

class SceneFlow : public FrontendScene {};

TEST_F(SceneFlow, TheLoadingBarFillsFrameByFrameUntilTheGameplaySceneTakesOver) {
    engine.setLoadFrames(2);  // the loader reports 0.45, then 0.9
    sl::SceneObject& screen = engine.createObject("LoadingScreen");
    screen.setActive(false);
    sl::SceneObject& holder = engine.createObject("Loader");
    holder.setActive(false);
    auto& loading = holder.addComponent<LevelLoading>();
    loading.loadingScreen = &screen;
    loading.slider = &engine.createObject("Bar").addComponent<sl::Slider>();
    loading.progressText = &engine.createObject("Percent").addComponent<sl::Text>();
    holder.setActive(true);

    // Handles, not the component: the scene and everything in it go away with the switch.
    const sl::Ref<sl::SceneObject> shownScreen = loading.loadingScreen;
    const sl::Ref<sl::Text> text = loading.progressText;
    const sl::Ref<sl::Slider> bar = loading.slider;
    std::vector<std::string> labels;
    float lastFill = -1;
    for (int i = 0; i < 20 && engine.activeSceneName() != "Gameplay"; ++i) {
        engine.frame(kFrame);
        // The handle turns empty once the scene is gone, so the frame that switches scenes adds no
        // label and the bar is not read either.
        if (!text) break;
        EXPECT_TRUE(shownScreen->activeSelf());
        labels.push_back(text->text);
        lastFill = bar->value();
    }
    EXPECT_EQ(engine.activeSceneName(), "Gameplay");
    // One label a frame: 0% at first, then 0.45 and 0.9 as 50% and 100%. A missing 100% would mean
    // the switch came before the full bar was seen.
    EXPECT_EQ(labels, (std::vector<std::string>{"0%", "50%", "100%"}));
    EXPECT_FLOAT_EQ(lastFill, 1.0f);  // full before the switch
}

// Play starts the load and shows the loading panel, whose loader starts on the next frame:
// one Play, one load, and the load Play started is the one that finishes.
TEST(LoadingPanel, FollowsTheLoadPlayStartedInsteadOfStartingAnother) {
    // A bare engine with its own scene list, because the test has to count how often Gameplay is
    // built.
    sl::Engine engine;
    int builds = 0;
    engine.scenes().add(0, "WeaponSelect", [](sl::Scene&) {});
    engine.scenes().add(1, "Gameplay", [&builds](sl::Scene&) { ++builds; });
    // WeaponSelect has to be active before the panel is created, since a scene switch takes the
    // objects of the old scene with it.
    engine.loadSceneNow(0);
    engine.setLoadFrames(3);
    sl::SceneObject& panel = engine.createObject("loading_Panel");
    panel.setActive(false);
    // The loader sits on the very panel it shows, so activating the panel also brings the loader
    // to life.
    panel.addComponent<LevelLoading>().loadingScreen = &panel;

    panel.setActive(true);
    const std::shared_ptr<sl::SceneLoad> play = engine.loadScene(1);
    for (int i = 0; i < 30 && engine.activeSceneName() != "Gameplay"; ++i)
        engine.frame(kFrame);
    EXPECT_EQ(engine.activeSceneName(), "Gameplay");
    EXPECT_EQ(builds, 1);
    // The build count alone can't tell which load finished; the handle kept from loadScene() can,
    // and it outlives the switch.
    EXPECT_TRUE(play->isDone());
}

TEST_F(SceneFlow, AnUnknownSceneIsReportedAndTheLoadingScreenStaysDown) {
    sl::SceneObject& screen = engine.createObject("LoadingScreen");
    screen.setActive(false);
    auto& loading = engine.createObject("Loader").addComponent<LevelLoading>();
    loading.loadingScreen = &screen;
    // The fixture registers indexes 0 to 2, so 7 is unknown. The failure is logged as an error,
    // yet the engine's own error count stays at 0 and no load is left pending.
    loading.LoadLevel(7);
    EXPECT_TRUE(sl::Log::contains("no scene with build index 7", sl::LogLevel::Error));
    EXPECT_FALSE(screen.activeSelf());
    EXPECT_EQ(pendingScene(), "");
    EXPECT_EQ(engine.errorCount(), 0u);
}

TEST_F(SceneFlow, TheSplashOpensTheMenuAfterThreeSecondsEvenWhenLeftPaused) {
    // With the clock stopped, a wait in scaled time would never end; the splash must set the scale
    // back to 1, as checked below.
    sl::Time::setTimeScale(0);
    engine.createObject("Splash").addComponent<LoadMenu>();
    double requestedAt = -1;
    for (int i = 0; i < 400 && requestedAt < 0; ++i) {
        engine.frame(kFrame);
        // Notes the time of the request, not of the finished switch, which takes some more frames.
        if (pendingScene() == "WeaponSelect") requestedAt = engine.clock().time;
    }
    EXPECT_FLOAT_EQ(engine.clock().timeScale, 1.0f);
    // The delay can only end on a frame, so one frame of slack is allowed, plus a little for
    // rounding.
    EXPECT_NEAR(requestedAt, 3.0, kFrame + 1e-4);
    runFor(0.2);
    EXPECT_EQ(engine.activeSceneName(), "WeaponSelect");
}

// Unlike the splash, this delay counts scaled time and leaves the scale as it is. The paused
// frames add nothing; after that 1.9 s is still short of two seconds, and 1.9 + 0.15 = 2.05 s is
// past it.
TEST_F(SceneFlow, TheLoadingScriptWaitsTwoScaledSecondsAndLeavesTheClockAlone) {
    auto& script = engine.createObject("Loading").addComponent<Loading_Script>();
    sl::Time::setTimeScale(0);
    script.LoadScene();
    engine.runFrames(300, kFrame);  // five real seconds, paused
    EXPECT_EQ(pendingScene(), "");
    EXPECT_FLOAT_EQ(engine.clock().timeScale, 0.0f);

    sl::Time::setTimeScale(1);
    runFor(1.9);
    EXPECT_EQ(pendingScene(), "");
    runFor(0.15);
    EXPECT_EQ(pendingScene(), "Gameplay");
}

// --- mode content ----------------------------------------------------------------------------

TEST(ModeCheck, ShowsTheContentOfItsOneShotFlags) {
    // The last two fields are the stored values after one frame. A flag that matched is used up:
    // WarZone goes from 1 to 0 and MODE from "Slum Street" to "NULL". The 2 and the lower-case
    // name match nothing, so they are kept and both contents stay shown.
    struct Case {
        int warZone;
        const char* mode;
        bool warZoneShown, levelShown;
        int warZoneAfter;
        const char* modeAfter;
    };
    // The scene is built with both contents shown.
    const Case cases[] = {
        {1, "", true, false, 0, ""},
        {0, "Slum Street", false, true, 0, "NULL"},
        {1, "Slum Street", false, true, 0, "NULL"},  // the level content wins
        {0, "", true, true, 0, ""},
        {2, "slum street", true, true, 2, "slum street"},  // neither flag is set
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.warZone) + " / " + c.mode);
        FrontendFixture f;
        f.store().setInt("WarZone", c.warZone);
        // An empty mode leaves the key unwritten, and it reads back as "".
        if (*c.mode) f.store().setString("MODE", c.mode);
        auto& check = f.engine.createObject("ModeCheck").addComponent<Mode_Check>();
        check.WarZone_Data = &f.engine.createObject("WarZone");
        check.Level_Data = &f.engine.createObject("Level");
        // The component is already active when its two references are assigned, so it must not use
        // them before this frame.
        f.engine.frame(kFrame);
        EXPECT_EQ(check.WarZone_Data->activeSelf(), c.warZoneShown);
        EXPECT_EQ(check.Level_Data->activeSelf(), c.levelShown);
        EXPECT_EQ(f.store().getInt("WarZone"), c.warZoneAfter);
        EXPECT_EQ(f.store().getString("MODE"), c.modeAfter);
    }
}

// --- panels ----------------------------------------------------------------------------------

class PanelClose : public FrontendScene {
protected:
    // The engine lives in the base class and is built first, so the reference member can be bound
    // to one of its objects here.
    PanelClose() : panel(engine.createObject("Panel")) {
        switcher = &engine.createObject("Switcher").addComponent<PanelSwitching>();
    }
    sl::SceneObject& panel;
    PanelSwitching* switcher = nullptr;
};

TEST_F(PanelClose, HidesThePanelAFractionOfASecondAfterItsExitClipStarts) {
    // The player is on a child, not on the panel passed to Swape(), so the exit clip has to be
    // found below the panel.
    auto& clip = panel.createChild("Frame").addComponent<sl::AnimationPlayer>();
    clip.add(sl::AnimationClip::scaleTo("exit", {1, 1, 1}, {0, 0, 0}, 1.0f));
    engine.frame(kFrame);
    const double pressedAt = engine.clock().time;
    switcher->Swape(&panel);
    EXPECT_TRUE(panel.activeSelf());

    // -1 means not seen yet; each time is taken at the first frame where the change shows, and the
    // loop ends once the panel is hidden.
    double clipAt = -1, hiddenAt = -1;
    for (int i = 0; i < 60 && hiddenAt < 0; ++i) {
        engine.frame(kFrame);
        if (clipAt < 0 && clip.isPlaying("exit")) clipAt = engine.clock().time;
        if (!panel.activeSelf()) hiddenAt = engine.clock().time;
    }
    EXPECT_GT(clipAt, pressedAt);  // on a later frame than the press
    // The delay is measured from the start of the clip, not from the press, with one frame of
    // slack.
    EXPECT_NEAR(hiddenAt - clipAt, PanelSwitching::kExitTime, kFrame + 1e-4);
}

TEST_F(PanelClose, APanelWithoutItsExitClipIsReportedAndStillCloses) {
    // This panel has no child and so no player. The error is logged, but the close must go on, or
    // the panel would stay open for good.
    switcher->Swape(&panel);
    runFor(0.4);
    EXPECT_TRUE(sl::Log::contains("has no animation player", sl::LogLevel::Error));
    EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
}  // namespace game::test
