/*
 * Drives an AnimationPlayer through whole engine frames and checks clip time, animated values and
 * the names it reports. The fixture registers three clips and sends both clipEnded and the "half"
 * event into one list, so the order of an event and its clip's end can be compared. Time moves
 * only through engine.frame() and runFrames(), which makes a position a plain count of frames.
 */
#include "platform/media/animation_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/binding.h"
#include "platform/ui/image.h"

namespace sl {
namespace {

// An eighth of a second is exact in binary, so sums of frames hit 0.25 and 0.5 exactly and times
// can be compared with ==.
constexpr float kFrame = 0.125f;

// A crosshair with an icon child, an "exit" clip that fades the icon and calls its handler
// half-way, and a looping idle pulse as the default clip.
class Animations : public ::testing::Test {
protected:
    Animations() {
        SceneObject& crosshair = engine.createObject("Crosshair");
        icon = &crosshair.createChild("Icon").addComponent<Image>();
        player = &crosshair.addComponent<AnimationPlayer>();

        AnimationClip exit =
            AnimationClip::colorFade("exit", "Icon", Color::white(), Color::clear(), 0.5f);
        // The empty path addresses the player's own object, whereas "Icon" names a child.
        exit.scaleKeys("", {{0, Vec3::one()}, {0.5f, {2, 2, 2}}});
        exit.event(0.25f, "half");
        player->add(exit);
        player->add(AnimationClip::scalePulse("idle", Vec3::one(), {1.2f, 1.2f, 1.2f}, 1, true));
        player->add(AnimationClip::scaleTo("ZoomIn", Vec3::one(), {1.5f, 1.5f, 1.5f}, 0.25f));
        player->defaultClip = "idle";
        player->clipEnded.add([this](const std::string& name) { ended.push_back(name); });
        player->onEvent("half").add([this] { ended.push_back("half-way"); });
        engine.frame(kFrame);  // the scene's first frame
    }
    Engine engine;
    AnimationPlayer* player;
    Image* icon;
    std::vector<std::string> ended;
};

TEST_F(Animations, ANamedClipPlaysToItsEndRaisingItsEventsOnce) {
    ASSERT_TRUE(player->play("exit"));
    EXPECT_TRUE(player->isPlaying("exit"));
    // Two frames reach 0.25 s, half of the clip: the scale is 1 + (2 - 1) * 0.5 = 1.5 and the
    // event at 0.25 has just fired.
    engine.runFrames(2, kFrame);
    EXPECT_EQ(ended, std::vector<std::string>{"half-way"});
    EXPECT_EQ(player->object().transform().localScale(), (Vec3{1.5f, 1.5f, 1.5f}));

    engine.runFrames(2, kFrame);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(ended, (std::vector<std::string>{"half-way", "exit"}));
    EXPECT_EQ(icon->color, Color::clear());
    EXPECT_EQ(player->object().transform().localScale(), (Vec3{2, 2, 2}));

    engine.runFrames(4, kFrame);
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(Animations, TheDefaultClipLoopsAndAskingAgainLetsItGoOn) {
    ASSERT_TRUE(player->play());
    engine.runFrames(3, kFrame);
    player->play("idle");  // asked every frame, as the crosshair scripts do
    EXPECT_EQ(player->currentTime(), 0.375f);
    // 3 + 13 = 16 frames make 2 s of a 1 s loop. Had the second request rewound the clip, the time
    // would be 0.625 here.
    engine.runFrames(13, kFrame);
    EXPECT_TRUE(player->isPlaying("idle"));
    EXPECT_EQ(player->currentTime(), 0.0f);  // two whole rounds
    EXPECT_TRUE(ended.empty());              // a loop never ends
}

TEST_F(Animations, AHeldClipEndsOnceAndIsNotRestartedByRepeatedRequests) {
    // The clip is over after two of the six frames, yet it still counts as playing. That is what
    // keeps the later requests from starting it again.
    for (int i = 0; i < 6; ++i) {
        player->play("ZoomIn");
        engine.frame(kFrame);
    }
    EXPECT_TRUE(player->isPlaying("ZoomIn"));
    EXPECT_EQ(player->object().transform().localScale(), (Vec3{1.5f, 1.5f, 1.5f}));
    EXPECT_EQ(ended, std::vector<std::string>{"ZoomIn"});
}

TEST_F(Animations, AnUnknownClipIsLoggedOnceAndChangesNothing) {
    Log::clear();
    player->play("exit");
    EXPECT_FALSE(player->play("ZoomOut"));
    EXPECT_FALSE(player->play("ZoomOut"));
    EXPECT_TRUE(player->isPlaying("exit"));
    int warnings = 0;
    for (const LogLine& line : Log::recent())
        if (line.text.find("ZoomOut") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace sl
