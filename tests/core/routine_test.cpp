/*
 * Runs coroutine routines on a component and checks when the engine resumes them, and what ends
 * them early. A routine runs at once up to its first wait; after that, engine frames carry it on.
 * Each routine adds a label to a list on the component, and the tests step the frames and compare
 * that list.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "tests/support/frames.h"

namespace sl::test {
namespace {

// Records the scaled time at which each step of its routines ran.
class Waiter : public Component {
public:
    std::vector<std::string> steps;

    Waiter() {
        // Starting by name calls this function, so each start gets a fresh coroutine.
        registerRoutine("Completed", [this] { return completed(); });
    }

    Routine completed() {
        steps.push_back("start");
        co_await wait(3.0f);
        steps.push_back("after 3 s");
        co_await wait(5.0f);
        steps.push_back("after 8 s");
    }
    Routine frames() {
        for (int i = 0; i < 3; ++i) {
            steps.push_back("frame " + std::to_string(Time::frameCount()));
            co_await nextFrame();
        }
    }
    Routine child(int depth) {
        // Only the innermost call waits, so a chain of any depth takes one second in all.
        if (depth > 0) co_await child(depth - 1);
        if (depth == 0) co_await wait(1.0f);
    }
    Routine parent() {
        co_await child(2000);  // a long chain must not overflow the stack
        steps.push_back("chain done");
        co_await child(0);
        steps.push_back("second child done");
    }
    Routine hidesItself() {
        co_await wait(1.0f);
        // Hiding the object ends its routines, but the step under way still runs on to its next
        // wait.
        object().setActive(false);
        steps.push_back("still running until the next wait");
        co_await wait(1.0f);
        steps.push_back("never");
    }
    Routine fails() {
        // Waits first, so that the error is thrown while the engine resumes the routine and not
        // inside startRoutine.
        co_await nextFrame();
        throw MissingReference("no tank");
    }
};

class Routines : public ::testing::Test {
protected:
    // Declared first, because the references below are made from it.
    Engine engine;
    SceneObject& holder = engine.createObject("Holder");
    Waiter& waiter = holder.addComponent<Waiter>();

    void runFor(double seconds) { sl::test::runFor(engine, seconds); }
};

TEST_F(Routines, ScaledWaitsByNameStandStillWhilePaused) {
    waiter.startRoutine("Completed");
    EXPECT_EQ(waiter.steps, (std::vector<std::string>{"start"}));  // runs at once
    runFor(2.9);
    EXPECT_EQ(waiter.steps.size(), 1u);
    engine.clock().timeScale = 0;
    engine.runFrames(600, kFrame);  // ten real seconds of pause
    EXPECT_EQ(waiter.steps.size(), 1u);
    engine.clock().timeScale = 1;
    // Scaled time reaches about 3.1 s, just past the first wait. The steps below go to 7.8 and
    // then 8.2 s, either side of the second wait's end.
    runFor(0.2);
    EXPECT_EQ(waiter.steps.back(), "after 3 s");
    runFor(4.7);
    EXPECT_EQ(waiter.steps.size(), 2u);
    runFor(0.4);
    EXPECT_EQ(waiter.steps.back(), "after 8 s");
    EXPECT_EQ(waiter.runningRoutines(), 0);
}

TEST_F(Routines, WaitEndsOnTheFrameItsTimeIsReached) {
    waiter.startRoutine("Completed");
    // 179 frames make about 2.98 s, one frame short.
    engine.runFrames(179, kFrame);
    EXPECT_EQ(waiter.steps.size(), 1u);
    engine.frame(kFrame);  // 180 frames of 1/60 s make 3 s
    EXPECT_EQ(waiter.steps.size(), 2u);
}

TEST_F(Routines, NextFrameResumesOncePerFrame) {
    // Brings the frame count to 1 before the start, whose first step runs at once and records it.
    engine.frame(kFrame);
    waiter.startRoutine(waiter.frames());
    engine.runFrames(5, kFrame);
    EXPECT_EQ(waiter.steps, (std::vector<std::string>{"frame 1", "frame 2", "frame 3"}));
}

TEST_F(Routines, NestedRoutinesRunWithoutDeepStacks) {
    waiter.startRoutine(waiter.parent());
    // Covers the chain's one second; the second child's wait begins only then and ends near 2 s,
    // within the next 1.05 s.
    runFor(1.05);
    EXPECT_EQ(waiter.steps, (std::vector<std::string>{"chain done"}));
    runFor(1.05);
    EXPECT_EQ(waiter.steps.back(), "second child done");
}

TEST_F(Routines, EndWithTheirObject) {
    waiter.startRoutine("Completed");
    holder.setActive(false);
    EXPECT_EQ(waiter.runningRoutines(), 0);
    holder.setActive(true);
    // Longer than the routine's full 8 s: showing the object again does not bring back a routine
    // that hiding ended.
    runFor(10);
    EXPECT_EQ(waiter.steps, (std::vector<std::string>{"start"}));

    // Destroyed with the object; a routine can hide its own object safely.
    waiter.startRoutine(waiter.hidesItself());
    runFor(1.05);
    EXPECT_EQ(waiter.steps.back(), "still running until the next wait");
    holder.setActive(true);
    runFor(3);
    EXPECT_EQ(waiter.steps.back(), "still running until the next wait");

    Ref<Waiter> ref(waiter);
    // Leaves a routine in the middle of its wait when the object is destroyed.
    waiter.startRoutine("Completed");
    engine.destroy(holder);
    engine.frame(kFrame);
    EXPECT_FALSE(ref);
}

TEST_F(Routines, NotStartedOnAHiddenObjectAndErrorsAreCaught) {
    holder.setActive(false);
    // Not even the first step runs, though it would normally run at once.
    waiter.startRoutine("Completed");
    EXPECT_TRUE(waiter.steps.empty());
    holder.setActive(true);
    Log::clear();
    waiter.startRoutine(waiter.fails());
    engine.runFrames(3, kFrame);
    EXPECT_TRUE(Log::contains("no tank", LogLevel::Error));
    EXPECT_EQ(waiter.runningRoutines(), 0);
    // An unknown name is logged as an error, not thrown to the caller.
    waiter.startRoutine("NoSuchRoutine");
    EXPECT_TRUE(Log::contains("no routine named \"NoSuchRoutine\"", LogLevel::Error));
}

}  // namespace
}  // namespace sl::test
