// The main menu of "WeaponSelect" as a player meets it: the reward waiting on the first
// launch, the panels over the showcase, the back key and the exit dialog.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/application.h"
#include "platform/media/input.h"
#include "platform/media/web.h"
#include "platform/ui/text.h"
#include "tests/content/content_fixture.h"

namespace sl::content::test {
namespace {

// Drives the WeaponSelect scene with button presses, back-key presses and single frames, then
// checks which panels are shown, what was stored and what was asked of the platform. Each test
// builds its own FrontEnd, so it begins on a newly loaded menu with the reward panel on top.
// Input, the list of opened pages and the quit request are reached through static calls and
// outlive the fixture, so the constructor and destructor reset them to keep one test from leaking
// into the next.
class FrontEnd : public ContentFixture {
public:
    FrontEnd() {
        Web::setRecording(true);
        Web::clearOpened();
        Input::reset();
        EXPECT_TRUE(engine.loadSceneNow("WeaponSelect"));
        frames(3);
    }
    ~FrontEnd() {
        Input::reset();
        Application::resetQuit();
    }
    // One call stands for one press: the pause action is raised for one frame, Input::endFrame
    // closes that frame's input, and two more frames pass before the caller looks at the panels.
    void backKey() {
        Input::actions().pause = true;
        engine.frame(kFrame);
        Input::endFrame();
        frames(2);
    }
};

TEST(FrontEndMenu, TheFirstLaunchOpensOnTheMenuWithTheRewardWaiting) {
    FrontEnd f;
    EXPECT_TRUE(f.shown("/Canvas/Main Menu"));
    EXPECT_TRUE(f.shown("/Canvas/Daily Reward"));
    EXPECT_FALSE(f.shown("/Showcase")) << "the menu covers the showcase";
    f.press("/Canvas/Daily Reward/Card/Day 1");
    f.frames(2);
    // The stored balance and the wallet's text are checked separately, since either could change
    // without the other.
    EXPECT_EQ(f.store().getInt("HightScore"), 200);
    EXPECT_EQ(f.find("/Canvas/Wallet/Amount")->getComponent<Text>()->text, "200");
    f.press("/Canvas/Daily Reward/Card/Close");
    f.press("/Canvas/Main Menu/Play");
    f.frames(2);
    EXPECT_TRUE(f.shown("/Showcase"));
    EXPECT_TRUE(f.shown("/Canvas/Showcase Touch"));
}

TEST(FrontEndMenu, TheBackKeyClosesTheTopPanelThenAsksBeforeQuitting) {
    FrontEnd f;
    f.backKey();
    EXPECT_FALSE(f.shown("/Canvas/Daily Reward"));
    EXPECT_TRUE(f.shown("/Canvas/Main Menu"));
    f.backKey();
    EXPECT_TRUE(f.shown("/Canvas/Exit"));
    f.backKey();
    EXPECT_FALSE(f.shown("/Canvas/Exit")) << "back on the dialog is its no";
    EXPECT_TRUE(f.shown("/Canvas/Main Menu"));
    // Checked before Yes is pressed, so a request left by merely opening and dismissing the dialog
    // cannot pass for the answer below.
    EXPECT_FALSE(Application::quitRequested());
    f.press("/Canvas/Main Menu/Exit");
    f.press("/Canvas/Exit/Card/Yes");
    EXPECT_TRUE(Application::quitRequested());
}

TEST(FrontEndMenu, FromTheArmouryTheBackKeyReturnsToTheMenu) {
    FrontEnd f;
    f.press("/Canvas/Daily Reward/Card/Close");
    f.press("/Canvas/Main Menu/Play");
    f.frames(2);
    f.backKey();
    EXPECT_TRUE(f.shown("/Canvas/Main Menu"));
    EXPECT_FALSE(f.shown("/Showcase"));
}

TEST(FrontEndMenu, PrivacyRateAndTheDownloadButtonOpenTheirPages) {
    FrontEnd f;
    f.press("/Canvas/Main Menu/Privacy");
    f.press("/Canvas/Main Menu/Rate");
    f.press("/Canvas/Main Menu/More Games");
    f.frames(2);
    f.press("/Canvas/More Games/Card/Cards/MARSHBUCK/Download");
    f.frames(2);
    // One page each for Privacy, Rate and the download; showing the More Games panel must not add
    // a fourth.
    ASSERT_EQ(Web::opened().size(), 3u);
    EXPECT_EQ(f.store().getInt("CrossEnable"), 1);
    EXPECT_TRUE(f.shown("/Canvas/More Games/Card/Cards/VELDTROVER"));
}

}  // namespace
}  // namespace sl::content::test
