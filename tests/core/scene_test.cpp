#include <gtest/gtest.h>

#include <memory>

#include "platform/core/engine.h"
#include "tests/core/recorder.h"
#include "tests/support/frames.h"

namespace sl::test {
namespace {

// A controller with a static instance, claimed when created.
class Controller : public Component {
public:
    static Ref<Controller> instance;
    int routinesFinished = 0;

protected:
    void created() override { claimInstance(instance, this); }
};
Ref<Controller> Controller::instance;

class Scenes : public ::testing::Test {
protected:
    Scenes() {
        engine.scenes().add(0, "Start", [this](Scene& s) {
            s.createObject("Boot").addComponent<Recorder>(journal, "boot");
        });
        engine.scenes().add(1, "Gameplay", [](Scene& s) {
            s.createObject("GameManager").addComponent<Controller>();
            s.createObject("Player").setTag("Player");
        });
    }
    std::vector<std::string> journal;  // outlives the engine, which reports into it on teardown
    Engine engine;
};

TEST_F(Scenes, AsyncLoadReportsProgressThenReplacesTheScene) {
    ASSERT_TRUE(engine.loadSceneNow("Start"));
    engine.setLoadFrames(4);
    auto load = engine.loadScene(1);
    ASSERT_TRUE(load);
    std::vector<float> progress;
    while (!load->isDone()) {
        progress.push_back(load->progress());
        EXPECT_EQ(engine.activeSceneName(), "Start");
        engine.frame(kFrame);
        ASSERT_LT(progress.size(), 20u);
    }
    const std::vector<float> expected{0.0f, 0.225f, 0.45f, 0.675f, 0.9f};
    ASSERT_EQ(progress.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_FLOAT_EQ(progress[i], expected[i]);
    EXPECT_EQ(load->progress(), 1.0f);
    EXPECT_EQ(engine.activeSceneName(), "Gameplay");
    EXPECT_EQ(engine.activeSceneIndex(), 1);
    EXPECT_EQ(engine.find("/Boot"), nullptr);
    EXPECT_NE(engine.findWithTag("Player"), nullptr);
    // The old scene ended: its component was disabled and destroyed.
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[journal.size() - 2], "boot:disabled");
    EXPECT_EQ(journal.back(), "boot:destroyed");
}

TEST_F(Scenes, UnknownSceneIsAnErrorNotACrash) {
    EXPECT_EQ(engine.loadScene(7), nullptr);
    EXPECT_EQ(engine.loadScene("Nowhere"), nullptr);
    EXPECT_FALSE(engine.loadSceneNow(9));
    engine.frame(kFrame);
}

TEST_F(Scenes, RefsReadEmptyAfterDestroyAndAfterASceneChange) {
    engine.loadSceneNow(1);
    SceneObject* player = engine.findWithTag("Player");
    Ref<SceneObject> playerRef(player);
    Ref<Controller> controller(engine.findComponent<Controller>());
    ASSERT_TRUE(playerRef && controller);

    engine.destroy(*player);
    EXPECT_TRUE(playerRef);  // still there until the end of the frame
    engine.frame(kFrame);
    EXPECT_FALSE(playerRef);
    EXPECT_EQ(playerRef.get(), nullptr);
    EXPECT_THROW(playerRef->name(), MissingReference);

    engine.loadSceneNow(0);
    EXPECT_FALSE(controller);
}

TEST_F(Scenes, StaticInstanceIsClaimedAgainAfterAReload) {
    engine.loadSceneNow(1);
    Controller* first = Controller::instance.get();
    ASSERT_NE(first, nullptr);
    // A second controller in the same scene does not take over a live instance.
    engine.createObject("Another").addComponent<Controller>();
    EXPECT_EQ(Controller::instance.get(), first);

    auto load = engine.loadScene("Gameplay");
    while (!load->isDone())
        engine.frame(kFrame);
    Controller* second = Controller::instance.get();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second, engine.findComponent<Controller>());
}

TEST(StaticHandles, OutliveTheirEngine) {
    {
        Engine engine;
        engine.createObject("GM").addComponent<Controller>();
        EXPECT_TRUE(Controller::instance);
    }
    EXPECT_FALSE(Controller::instance);  // safe to test with no engine at all
    Engine next;
    next.createObject("GM").addComponent<Controller>();
    EXPECT_TRUE(Controller::instance);
}

TEST_F(Scenes, ObjectsKeptAcrossScenesSurviveAndKeepTicking) {
    engine.loadSceneNow(0);
    SceneObject& keeper = engine.createObject("Analytics");
    keeper.addComponent<Recorder>(journal, "keeper");
    engine.keepAcrossScenes(keeper);
    engine.loadSceneNow(1);
    journal.clear();
    engine.frame(kFrame);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "keeper:frameTick"), journal.end());
    EXPECT_EQ(engine.find("/Analytics"), &keeper);
}

TEST_F(Scenes, DelayedDestroyWaitsInScaledTime) {
    SceneObject& body = engine.createObject("Body");
    Ref<SceneObject> ref(body);
    engine.destroy(body, 5.0f);
    engine.runFrames(299, kFrame);
    EXPECT_TRUE(ref);
    engine.clock().timeScale = 0;
    engine.runFrames(100, kFrame);
    EXPECT_TRUE(ref);
    engine.clock().timeScale = 1;
    engine.runFrames(2, kFrame);
    EXPECT_FALSE(ref);
}

// A request to destroy outlives what it names going another way first: taken by its
// parent, by a scene change, or (a component) with its object. Nothing is touched once gone
// (the address checks catch it), and what is left stays whole and findable.
TEST_F(Scenes, DestroyRequestsOutliveWhatTheyName) {
    engine.loadSceneNow(1);
    SceneObject& parent = engine.createObject("Parent");
    SceneObject& child = engine.createObject("Child", &parent);
    engine.destroy(child, 1.0f);
    SceneObject& holder = engine.createObject("Holder");
    engine.destroy(holder.addComponent<Recorder>(journal, "asked"));
    engine.destroy(holder);
    engine.destroy(parent);
    engine.frame(kFrame);
    SceneObject& waiting = engine.createObject("Waiting");
    engine.destroy(waiting, 1.0f);
    engine.loadSceneNow(0);
    engine.runFrames(90, kFrame);
    EXPECT_EQ(engine.errorCount(), 0u);

    // Many made and taken in no order: the rest are all there.
    std::vector<SceneObject*> rows;
    for (int i = 0; i < 40; ++i)
        rows.push_back(&engine.createObject("Row " + std::to_string(i)));
    const std::size_t before = engine.activeScene().objectCount();
    for (int i = 0; i < 40; i += 3)
        engine.destroy(*rows[static_cast<std::size_t>(i)], i % 2 ? 0.0f : 0.05f);
    engine.runFrames(5, kFrame);
    EXPECT_EQ(engine.activeScene().objectCount(), before - 14);
    for (int i = 0; i < 40; ++i) {
        SceneObject* found = engine.find("/Row " + std::to_string(i));
        EXPECT_EQ(found, i % 3 ? rows[static_cast<std::size_t>(i)] : nullptr) << i;
    }
}

}  // namespace
}  // namespace sl::test

namespace sl::test {
namespace {

// Services made during a pass over the services: a trigger report that spawns the scene's
// first enemy registers the enemy roster from inside the physics step.
struct LateComer : Service {
    explicit LateComer(Engine&) {}
    void fixedStep(float) override { ++steps; }
    int steps = 0;
};
// Comes after the recruiter in the pass: the pass must still reach it.
struct Bystander : Service {
    explicit Bystander(Engine&) {}
    void fixedStep(float) override { ++steps; }
    int steps = 0;
};
template <int N>
struct Filler : Service {
    explicit Filler(Engine&) {}
};
struct Recruiter : Service {
    explicit Recruiter(Engine& e) : engine(e) {}
    void fixedStep(float) override {
        engine.service<LateComer>();
        // Enough new services to make the list outgrow any room it had.
        recruit(std::make_integer_sequence<int, 64>{});
    }
    template <int... N>
    void recruit(std::integer_sequence<int, N...>) {
        (engine.service<Filler<N>>(), ...);
    }
    Engine& engine;
};

TEST(Services, OneMadeDuringTheFixedStepJoinsItSafely) {
    Engine engine;
    engine.clock().fixedDeltaTime = 1.0f / 60.0f;
    engine.service<Recruiter>();
    engine.service<Bystander>();
    engine.runFrames(3, 1.0f / 60.0f);
    EXPECT_GE(engine.findService<Bystander>()->steps, 2);
    ASSERT_NE(engine.findService<LateComer>(), nullptr);
    EXPECT_GE(engine.findService<LateComer>()->steps, 2);
}

}  // namespace
}  // namespace sl::test
