/*
 * Runs scale tweens frame by frame on one object and checks the values on the way, the landing and
 * the completion callback. Tweens advance with the engine's scaled clock and are held by its
 * TweenRunner service, so nothing moves until a frame is run.
 */
#include "platform/media/tween.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/ui/binding.h"

namespace sl {
namespace {

constexpr float kFrame = 0.125f;  // exact in binary, so frame sums land on the duration

class Tweens : public ::testing::Test {
protected:
    // thumb is a reference into the engine, which is therefore declared, and so built, before it.
    Tweens() : thumb(engine.createObject("Thumb")) {}
    Engine engine;
    SceneObject& thumb;
};

TEST_F(Tweens, AScaleTweenLandsExactlyOnItsTargetAtItsDurationAndStays) {
    const Vec3 target{1.06f, 1.06f, 1.06f};
    int completed = 0;
    TweenRef tween = Tween::scale(thumb.transform(), target, 0.5f, [&] { ++completed; });

    engine.runFrames(2, kFrame);
    Vec3 halfway = thumb.transform().localScale();
    EXPECT_GT(halfway.x, 1.0f + 0.06f * 0.5f);  // eased out: more than half the way at half time
    EXPECT_LT(halfway.x, target.x);

    // The third frame ends at 0.375 s, still short; the fourth reaches 0.5 s and must give the
    // target itself, not a rounded neighbour.
    engine.runFrames(1, kFrame);
    EXPECT_NE(thumb.transform().localScale(), target);
    EXPECT_EQ(completed, 0);
    engine.frame(kFrame);
    EXPECT_EQ(thumb.transform().localScale(), target);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(tween->done());

    engine.runFrames(5, kFrame);
    EXPECT_EQ(thumb.transform().localScale(), target);
    EXPECT_EQ(completed, 1);
}

TEST_F(Tweens, StopsWithScaledTimeAndANewTweenReplacesTheRunningOne) {
    int firstDone = 0;
    Tween::scale(thumb.transform(), {2, 2, 2}, 0.25f, [&] { ++firstDone; });
    engine.clock().timeScale = 0;
    // Four frames would be 0.5 s, twice the tween's duration, but at time scale 0 none of it
    // counts.
    engine.runFrames(4, kFrame);
    EXPECT_EQ(thumb.transform().localScale(), Vec3::one());

    engine.clock().timeScale = 1;
    Tween::scale(thumb.transform(), {0.5f, 0.5f, 0.5f}, 0.25f);
    engine.runFrames(3, kFrame);
    EXPECT_EQ(thumb.transform().localScale(), (Vec3{0.5f, 0.5f, 0.5f}));
    // A replaced tween is dropped without its callback, although the three frames outlast its 0.25
    // s.
    EXPECT_EQ(firstDone, 0);
}

TEST_F(Tweens, ATweenOfADestroyedObjectIsDroppedWithoutCompleting) {
    class Panel : public Component {
    public:
        int completions = 0;
        void OnComplete() { ++completions; }
    };
    Panel& listener = engine.createObject("Listener").addComponent<Panel>();
    TweenRef tween = Tween::scale(thumb.transform(), {3, 3, 3}, 0.5f);
    bindEvent(tween->completed, listener, &Panel::OnComplete);
    engine.frame(kFrame);
    engine.destroy(thumb);
    // One second, well past the end of the tween. The test still holds its TweenRef, so the runner
    // has to drop it because the object is gone.
    engine.runFrames(8, kFrame);
    EXPECT_EQ(listener.completions, 0);
    EXPECT_EQ(engine.service<TweenRunner>().running(), 0u);
    EXPECT_EQ(engine.errorCount(), 0u);
}

}  // namespace
}  // namespace sl
