/*
 * Checks that input, haptics and audio state belong to one engine when several are alive. Outside
 * a frame the static calls reach the newest engine; inside a component's tick they reach the
 * engine that is running the frame. The tests use Ticker to make calls from within a tick, then
 * look at a given engine's state through the service's of().
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/media/audio.h"
#include "platform/media/haptics.h"
#include "platform/media/input.h"

namespace sl {
namespace {

using Calls = std::vector<std::string>;

// Runs what a test gives it in each frame tick, as a game component would.
class Ticker : public Component {
public:
    std::function<void()> onTick;

protected:
    // The callback may be unset, and calling an empty std::function throws.
    void frameTick() override {
        if (onTick) onTick();
    }
};

// A second engine (a test building its own scene while another is still alive) starts from
// a clean slate and leaves the first one's state alone.
TEST(EngineInput, WhatOneEngineWasToldIsNotSeenByAnother) {
    Engine first;
    Input::actions().fire = true;
    Input::actions().move = {0, 1};
    Input::setPointer({10, 20}, true);
    Input::setDrag({3, 0});
    Input::setScreenSize({800, 600});

    Engine second;
    EXPECT_FALSE(Input::actions().fire);
    EXPECT_EQ(Input::actions().move, (Vec2{}));
    EXPECT_FALSE(Input::pointerDown());
    EXPECT_EQ(Input::axis("Mouse X"), 0);
    EXPECT_EQ(Input::screenSize(), (Vec2{1280, 720}));
    // Both calls act on the second engine; the checks below would fail if they touched the first
    // one's state.
    Input::endFrame();
    Input::reset();

    const InputService& kept = InputService::of(first);
    EXPECT_TRUE(kept.actions.fire);
    EXPECT_EQ(kept.drag, (Vec2{3, 0}));
    EXPECT_TRUE(kept.pointerDown);
    EXPECT_EQ(kept.screen, (Vec2{800, 600}));

    std::vector<bool> firing;
    // The second engine is still the newest, with fire off after its reset, so a true here can
    // only come from the engine being ticked.
    first.createObject("Player").addComponent<Ticker>().onTick = [&] {
        firing.push_back(Input::actions().fire);
    };
    first.frame(1.0f / 60);
    EXPECT_EQ(firing, std::vector<bool>{true}) << "a component reads its own engine's input";
}

TEST(EngineHaptics, AComponentBuzzesItsOwnEnginesDevice) {
    Engine menu;
    Engine gameplay;
    menu.createObject("Button").addComponent<Ticker>().onTick = [] { Haptics::selection(); };
    gameplay.createObject("Controller").addComponent<Ticker>().onTick = [] { Haptics::vibrate(); };
    menu.frame(1.0f / 60);
    gameplay.frame(1.0f / 60);
    // Gameplay runs one frame more than menu, so a request sent to the wrong engine changes the
    // count as well as the name.
    gameplay.frame(1.0f / 60);
    EXPECT_EQ(HapticsService::of(menu).recorded(), Calls{"selection"});
    EXPECT_EQ(Haptics::recorded(), (Calls{"vibrate", "vibrate"}));

    Haptics::setFallbackVibration(false);  // the newest engine: gameplay
    EXPECT_FALSE(HapticsService::of(gameplay).fallback);
    EXPECT_TRUE(HapticsService::of(menu).fallback);
}

TEST(EngineAudio, AComponentsVoicesGoToItsOwnEnginesDevice) {
    Engine a;
    Engine b;
    auto clip = std::make_shared<AudioClip>();
    clip->name = "shot";
    a.createObject("Gun").addComponent<Ticker>().onTick = [clip] {
        Audio::startVoice(clip, {}, true);
    };
    auto played = std::make_shared<RecordingAudioDevice>();
    // The device is replaced on the older engine only, which leaves b with its own recorder for
    // the check below.
    AudioService::of(a).setDevice(played);
    a.frame(1.0f / 60);
    ASSERT_EQ(played->recorded().size(), 1u);
    EXPECT_EQ(played->recorded()[0].clip, "shot");
    EXPECT_TRUE(Audio::recorded().empty()) << "b's recorder heard nothing";
    // Called outside a tick, so it pauses b, the newest engine.
    Audio::setPaused(true);
    EXPECT_FALSE(AudioService::of(a).paused());
}

}  // namespace
}  // namespace sl
