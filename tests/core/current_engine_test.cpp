#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/ref.h"

namespace sl::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Runs what a test gives it from inside each kind of call the engine makes into a component.
class Probe : public Component {
public:
    std::function<void(const char* call)> onCall;

protected:
    void created() override { call("created"); }
    void firstFrame() override {
        call("firstFrame");
        startRoutine(waitThenCall());
    }
    void frameTick() override { call("frameTick"); }
    void destroyed() override { call("destroyed"); }

private:
    void call(const char* what) {
        if (onCall) onCall(what);
    }
    Routine waitThenCall() {
        co_await wait(0.05f);
        call("routine");
    }
};

// A service that counts the frames of its own engine.
struct FrameCounter : Service {
    explicit FrameCounter(Engine&) {}
    void lateFrame() override { ++frames; }
    int frames = 0;
};

TEST(CurrentEngine, IsTheNewestOutsideAnyCallAndNoneWithoutEngines) {
    EXPECT_EQ(Engine::current(), nullptr);
    EXPECT_THROW(Engine::require(), MissingReference);
    auto older = std::make_unique<Engine>();
    EXPECT_EQ(Engine::current(), older.get());
    {
        Engine newer;
        EXPECT_EQ(Engine::current(), &newer);
        EXPECT_TRUE(Engine::exists(&newer));
    }
    EXPECT_EQ(Engine::current(), older.get()) << "the newest gone, the older one is current";
    const Engine* gone = older.get();
    older.reset();
    EXPECT_FALSE(Engine::exists(gone));
    EXPECT_EQ(Engine::current(), nullptr);
}

// Every call an older engine makes into its components sees that engine as current, even
// while a newer engine exists; outside them the newer one is current again.
TEST(CurrentEngine, IsTheEngineWhoseComponentIsCalled) {
    Engine older;
    std::vector<std::string> wrong;
    std::vector<std::string> seen;
    std::unique_ptr<Engine> newer;
    auto probe = [&](const char* call) {
        seen.push_back(call);
        if (Engine::current() != &older) wrong.push_back(call);
    };
    older.scenes().add(0, "level", [&](Scene& s) {
        s.createObject("Loaded").addComponent<Probe>().onCall = probe;
    });
    newer = std::make_unique<Engine>();

    SceneObject& built = older.createObject("Built");
    built.addComponent<Probe>().onCall = probe;  // created() runs at once, outside any frame
    ASSERT_TRUE(older.loadSceneNow(0));          // ends "Built", creates "Loaded"
    older.runFrames(10, kFrame);
    EXPECT_EQ(Engine::current(), newer.get());
    older.destroy(*older.find("/Loaded"));
    older.frame(kFrame);

    for (const char* call : {"created", "firstFrame", "frameTick", "routine", "destroyed"}) {
        EXPECT_NE(std::find(seen.begin(), seen.end(), call), seen.end()) << call;
    }
    EXPECT_EQ(wrong, std::vector<std::string>{});
}

// The pause menu of one engine must not stop another: the shorthand from a component acts
// on that component's engine.
TEST(CurrentEngine, TimeScaleFromAComponentActsOnItsOwnEngine) {
    Engine a;
    Engine b;
    a.createObject("Pause").addComponent<Probe>().onCall = [](const char* call) {
        if (std::string(call) == "frameTick") Time::setTimeScale(0);
    };
    a.frame(kFrame);
    EXPECT_EQ(a.clock().timeScale, 0);
    EXPECT_EQ(b.clock().timeScale, 1);
    EXPECT_EQ(Time::timeScale(), 1) << "outside a's frame the newest engine, b, is current";

    b.frame(kFrame);
    a.frame(kFrame);
    EXPECT_GT(b.clock().time, 0);
    EXPECT_EQ(a.clock().time, kFrame) << "a's scaled time stopped after its first frame";

    Time::setTimeScale(2);  // outside every call: the newest engine
    EXPECT_EQ(b.clock().timeScale, 2);
    EXPECT_EQ(a.clock().timeScale, 0);
}

TEST(CurrentEngine, EachEngineDrawsItsOwnRandomNumbers) {
    auto draws = [](Random& r) {
        std::vector<int> out;
        for (int i = 0; i < 8; ++i)
            out.push_back(r.range(1000));
        return out;
    };
    Engine a;
    a.random().seed(11);
    const std::vector<int> alone = draws(a.random());

    Engine first;
    Engine second;
    first.random().seed(11);
    second.random().seed(11);
    std::vector<int> fromComponent;
    first.createObject("Spawner").addComponent<Probe>().onCall = [&](const char* call) {
        if (std::string(call) == "frameTick" && fromComponent.empty())
            fromComponent = draws(Random::global());
    };
    draws(second.random());  // the other engine's draws do not move the sequence
    first.frame(kFrame);
    EXPECT_EQ(fromComponent, alone);
    EXPECT_EQ(&Random::global(), &second.random());
}

TEST(CurrentEngine, ServicesArePerEngineAndJoinOnlyTheirEnginesFrames) {
    Engine a;
    Engine b;
    EXPECT_EQ(a.findService<FrameCounter>(), nullptr);
    FrameCounter& counterA = a.service<FrameCounter>();
    FrameCounter& counterB = b.service<FrameCounter>();
    EXPECT_NE(&counterA, &counterB);
    EXPECT_EQ(&a.service<FrameCounter>(), &counterA);
    EXPECT_EQ(a.findService<FrameCounter>(), &counterA);
    a.runFrames(3, kFrame);
    b.frame(kFrame);
    EXPECT_EQ(counterA.frames, 3);
    EXPECT_EQ(counterB.frames, 1);
}

}  // namespace
}  // namespace sl::test
