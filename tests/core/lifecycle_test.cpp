#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "tests/core/recorder.h"
#include "tests/support/frames.h"

namespace sl::test {
namespace {

class Lifecycle : public ::testing::Test {
protected:
    Lifecycle() { engine.clock().fixedDeltaTime = 1.0f / 60.0f; }
    Recorder& add(SceneObject& o, const std::string& label) {
        return o.addComponent<Recorder>(journal, label);
    }
    std::vector<std::string> take() { return std::exchange(journal, {}); }

    std::vector<std::string> journal;  // outlives the engine, which reports into it on teardown
    Engine engine;
};

using Calls = std::vector<std::string>;

TEST_F(Lifecycle, CallsFollowTheFrameOrder) {
    // Built inside a scene under construction: nothing runs until the scene goes live.
    engine.scenes().add(0, "start", [this](Scene& s) {
        SceneObject& a = s.createObject("A");
        add(a, "a");
        SceneObject& hidden = s.createObject("Hidden");
        hidden.setActive(false);
        add(hidden, "h");
        add(a.createChild("C"), "c");
    });
    ASSERT_TRUE(engine.loadSceneNow(0));
    EXPECT_EQ(take(), (Calls{"a:created", "a:enabled", "c:created", "c:enabled"}));

    engine.frame(kFrame);
    EXPECT_EQ(take(), (Calls{"a:firstFrame", "c:firstFrame", "a:fixedTick", "c:fixedTick",
                             "a:frameTick", "c:frameTick", "a:lateTick", "c:lateTick"}));

    // An object built hidden is created when it is first shown, and starts in the next frame.
    engine.find("/Hidden")->setActive(true);
    EXPECT_EQ(take(), (Calls{"h:created", "h:enabled"}));
    engine.clock().fixedDeltaTime = 1.0f;  // no fixed step this frame
    engine.frame(kFrame);
    EXPECT_EQ(take(), (Calls{"h:firstFrame", "a:frameTick", "c:frameTick", "h:frameTick",
                             "a:lateTick", "c:lateTick", "h:lateTick"}));

    // Hiding a parent disables the whole subtree; a hidden object gets no ticks.
    engine.find("/A")->setActive(false);
    EXPECT_EQ(take(), (Calls{"a:disabled", "c:disabled"}));
    engine.frame(kFrame);
    EXPECT_EQ(take(), (Calls{"h:frameTick", "h:lateTick"}));
    engine.find("/A")->setActive(true);
    EXPECT_EQ(take(), (Calls{"a:enabled", "c:enabled"}));  // created only once

    // Destruction is deferred to the end of the frame and takes the children along.
    engine.destroy(*engine.find("/A"));
    engine.frame(kFrame);
    EXPECT_EQ(take(),
              (Calls{"a:frameTick", "c:frameTick", "h:frameTick", "a:lateTick", "c:lateTick",
                     "h:lateTick", "a:disabled", "c:disabled", "a:destroyed", "c:destroyed"}));
    EXPECT_EQ(engine.find("/A"), nullptr);
}

TEST_F(Lifecycle, ComponentsAddedDuringPassesStartWhenTheRulesSay) {
    engine.clock().fixedDeltaTime = 1.0f;
    SceneObject& root = engine.createObject("Root");
    Recorder& r = add(root, "r");
    take();
    bool spawnedInTick = false;
    // Made active during the first-frame pass: starts in the same pass.
    r.onFirstFrame = [&] { add(engine.createObject("Early"), "early"); };
    // Made during a frame tick: starts in the next frame.
    r.onFrameTick = [&] {
        if (spawnedInTick) return;
        spawnedInTick = true;
        add(engine.createObject("Late"), "late");
    };
    engine.frame(kFrame);
    EXPECT_EQ(take(), (Calls{"r:firstFrame", "early:created", "early:enabled", "early:firstFrame",
                             "r:frameTick", "late:created", "late:enabled", "early:frameTick",
                             "r:lateTick", "early:lateTick"}));
    engine.frame(kFrame);
    EXPECT_EQ(take(), (Calls{"late:firstFrame", "r:frameTick", "early:frameTick", "late:frameTick",
                             "r:lateTick", "early:lateTick", "late:lateTick"}));
}

TEST_F(Lifecycle, DisabledComponentWaitsForItsFirstFrame) {
    engine.clock().fixedDeltaTime = 1.0f;
    SceneObject& o = engine.createObject("O");
    Recorder& r = add(o, "r");
    r.setEnabled(false);
    EXPECT_EQ(take(), (Calls{"r:created", "r:enabled", "r:disabled"}));
    engine.frame(kFrame);
    EXPECT_EQ(take(), Calls{});  // no first frame while disabled
    r.setEnabled(true);
    engine.frame(kFrame);
    EXPECT_EQ(take(), (Calls{"r:enabled", "r:firstFrame", "r:frameTick", "r:lateTick"}));
}

// Components enabled after their creation start in creation order, whatever order they were
// enabled in, and once however often they were switched before their first frame.
TEST_F(Lifecycle, LateEnabledComponentsStartInCreationOrderAndOnce) {
    SceneObject& o = engine.createObject("O");
    std::vector<Recorder*> r;
    for (const char* label : {"a", "b", "c", "d"}) {
        r.push_back(&add(o, label));
        if (*label != 'c') r.back()->setEnabled(false);
    }
    engine.frame(kFrame);
    auto firstFrames = [&] {
        Calls out;
        for (const std::string& call : take())
            if (call.ends_with(":firstFrame")) out.push_back(call);
        return out;
    };
    EXPECT_EQ(firstFrames(), Calls{"c:firstFrame"});
    r[3]->setEnabled(true);
    r[1]->setEnabled(true);
    r[0]->setEnabled(true);
    r[0]->setEnabled(false);
    r[0]->setEnabled(true);
    engine.frame(kFrame);
    EXPECT_EQ(firstFrames(), (Calls{"a:firstFrame", "b:firstFrame", "d:firstFrame"}));
    r[1]->setEnabled(false);
    r[1]->setEnabled(true);
    engine.frame(kFrame);
    EXPECT_EQ(firstFrames(), Calls{});
}

// Ticks while it has work and rests when it has none; a nudge gives it work.
class Sleeper : public Component {
public:
    Sleeper(std::vector<std::string>& journal, std::string label)
        : journal_(journal), label_(std::move(label)) {}
    Sleeper* passOn = nullptr;  // nudged from its next tick

    void nudge(int frames) {
        work_ = frames;
        wake(kFrameTick);
    }

protected:
    void frameTick() override {
        journal_.push_back(label_);
        if (passOn) std::exchange(passOn, nullptr)->nudge(1);
        if (--work_ <= 0) rest(kFrameTick);
    }

private:
    std::vector<std::string>& journal_;
    std::string label_;
    int work_ = 1;
};

class Nudger : public Component {
public:
    explicit Nudger(std::vector<std::string>& journal) : journal_(journal) {}
    std::vector<std::pair<Sleeper*, int>> targets;  // nudged from its next tick

protected:
    void frameTick() override {
        journal_.push_back("nudger");
        for (auto [sleeper, frames] : std::exchange(targets, {}))
            sleeper->nudge(frames);
    }

private:
    std::vector<std::string>& journal_;
};

// A resting tick is not called. Woken, it is called again from the next pass; and in the pass
// under way if its place comes after the one that woke it, as though it had never rested.
TEST_F(Lifecycle, ARestingTickIsCalledAgainFromWhereItWasWoken) {
    SceneObject& o = engine.createObject("O");
    Sleeper& early = o.addComponent<Sleeper>(journal, "early");
    Nudger& nudger = o.addComponent<Nudger>(journal);
    Sleeper& late = o.addComponent<Sleeper>(journal, "late");
    Sleeper& last = o.addComponent<Sleeper>(journal, "last");
    engine.frame(kFrame);
    EXPECT_EQ(take(), (Calls{"early", "nudger", "late", "last"}));
    engine.frame(kFrame);
    EXPECT_EQ(take(), Calls{"nudger"});

    nudger.targets = {{&late, 2}, {&early, 1}};
    late.passOn = &last;  // a woken tick wakes one later still
    engine.frame(kFrame);
    EXPECT_EQ(take(), (Calls{"nudger", "late", "last"}));  // early's turn had passed
    engine.frame(kFrame);
    EXPECT_EQ(take(), (Calls{"early", "nudger", "late"}));
    engine.frame(kFrame);
    EXPECT_EQ(take(), Calls{"nudger"});

    // Rest outlasts a disable; a nudge while disabled is heeded once enabled again.
    late.setEnabled(false);
    late.setEnabled(true);
    engine.frame(kFrame);
    EXPECT_EQ(take(), Calls{"nudger"});
    late.setEnabled(false);
    late.nudge(1);
    engine.frame(kFrame);
    EXPECT_EQ(take(), Calls{"nudger"});
    late.setEnabled(true);
    engine.frame(kFrame);
    EXPECT_EQ(take(), (Calls{"nudger", "late"}));
}

class Thrower : public Component {
public:
    int ticks = 0;
    Ref<SceneObject> target;

protected:
    void frameTick() override {
        ++ticks;
        target->setActive(true);  // empty: throws a missing-reference error every frame
    }
};

TEST_F(Lifecycle, ErrorInsideACallIsLoggedOnceAndEndsOnlyThatCall) {
    Log::clear();
    SceneObject& o = engine.createObject("Broken");
    Thrower& t = o.addComponent<Thrower>();
    Recorder& after = add(engine.createObject("After"), "after");
    (void)after;
    engine.runFrames(3, kFrame);
    EXPECT_EQ(t.ticks, 3);
    EXPECT_EQ(engine.errorCount(), 3u);
    int lines = 0;
    for (auto& line : Log::recent()) {
        if (line.text.find("Thrower.frameTick on /Broken") != std::string::npos) ++lines;
    }
    EXPECT_EQ(lines, 1);
    int afterTicks = 0;
    for (auto& j : journal)
        afterTicks += j == "after:frameTick";
    EXPECT_EQ(afterTicks, 3);
}

TEST_F(Lifecycle, FindsComponentsAndObjects) {
    SceneObject& root = engine.createObject("Root");
    SceneObject& a = root.createChild("A");
    SceneObject& a1 = a.createChild("A1");
    SceneObject& b = root.createChild("B");
    add(a1, "a1");
    add(b, "b");
    add(root, "root");
    a1.setTag("Enemy");
    b.setTag("Enemy");
    // Object first, then depth-first.
    EXPECT_EQ(root.getComponentInChildren<Recorder>(), root.getComponent<Recorder>());
    auto all = root.getComponentsInChildren<Recorder>();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(&all[1]->object(), &a1);
    EXPECT_EQ(&all[2]->object(), &b);
    a.setActive(false);
    EXPECT_EQ(root.getComponentsInChildren<Recorder>().size(), 2u);
    EXPECT_EQ(root.getComponentsInChildren<Recorder>(true).size(), 3u);
    EXPECT_EQ(engine.findObjectsWithTag("Enemy"), (std::vector<SceneObject*>{&b}));
    EXPECT_EQ(engine.find("/Root/A/A1"), &a1);
    EXPECT_EQ(engine.find("/Root/Missing"), nullptr);
    EXPECT_EQ(a1.path(), "/Root/A/A1");
}

// The first tagged object is the first of the whole list, in the same walk: depth first, the
// active scene before what is kept across scenes, hidden subtrees left out whatever their own
// objects' flags say.
TEST_F(Lifecycle, TheFirstTaggedObjectIsTheFirstOfTheList) {
    SceneObject& root = engine.createObject("Root");
    SceneObject& hidden = root.createChild("Hidden");
    SceneObject& deep = hidden.createChild("Deep").createChild("Deeper");
    SceneObject& b = root.createChild("B");
    SceneObject& b1 = b.createChild("B1");
    SceneObject& c = root.createChild("C");
    SceneObject& kept = engine.createObject("Kept");
    engine.keepAcrossScenes(kept);
    SceneObject& later = engine.createObject("Later");
    hidden.setActive(false);
    for (SceneObject* o : {&deep, &b1, &c, &kept, &later})
        o->setTag("Enemy");
    struct Case {
        const char* what;
        std::function<void()> change;
        std::vector<SceneObject*> expected;
    };
    const Case cases[] = {
        {"depth first, a hidden subtree left out", [] {}, {&b1, &c, &later, &kept}},
        {"a hidden first match gives way to the next",
         [&] { b1.setActive(false); },
         {&c, &later, &kept}},
        {"what is kept across scenes comes last",
         [&] {
             c.setActive(false);
             later.setActive(false);
         },
         {&kept}},
        {"a subtree shown again is walked", [&] { hidden.setActive(true); }, {&deep, &kept}},
        {"nothing shown has the tag",
         [&] {
             kept.setActive(false);
             hidden.setActive(false);
         },
         {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.change();
        EXPECT_EQ(engine.findObjectsWithTag("Enemy"), k.expected);
        EXPECT_EQ(engine.findWithTag("Enemy"), k.expected.empty() ? nullptr : k.expected.front());
    }
    EXPECT_EQ(engine.findWithTag("Nobody"), nullptr);
}

TEST_F(Lifecycle, TemplatesAreBuiltWholeThenPlaced) {
    std::vector<std::string> seen;
    auto enemy = makeTemplate("Enemy", [&](SceneObject& root) {
        root.setTag("Enemy");
        add(root, "enemy");
        root.createChild("Head").setLayer(13);
        seen.push_back("built " + std::to_string(journal.size()));
    });
    engine.templates().add("WarZone_NPC/Enemy", enemy);
    engine.templates().add("WarZone_NPC/Other", makeTemplate("Other", [](SceneObject&) {}));
    engine.templates().add("Elsewhere/Thing", makeTemplate("Thing", [](SceneObject&) {}));
    EXPECT_EQ(engine.templates().loadAll("WarZone_NPC").size(), 2u);
    EXPECT_EQ(engine.templates().get("Nope"), nullptr);

    SceneObject& holder = engine.createObject("Holder");
    holder.transform().setPosition({10, 0, 0});
    SceneObject& e = engine.instantiate(enemy, {1, 2, 3}, Quat::euler(0, 90, 0), &holder);
    EXPECT_EQ(seen, (std::vector<std::string>{"built 0"}));  // no lifecycle call while building
    EXPECT_EQ(take(), (Calls{"enemy:created", "enemy:enabled"}));
    EXPECT_EQ(e.parent(), &holder);
    EXPECT_NEAR(e.transform().position().x, 1, 1e-5);
    EXPECT_NEAR(e.transform().localPosition().x, -9, 1e-5);
    EXPECT_NEAR(e.transform().eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(e.find("Head")->layer(), 13);
    EXPECT_THROW(engine.instantiate(nullptr, {}, {}), MissingReference);
}

// A component whose class leaves a tick alone is passed over for it, and only for it: each
// class below keeps every tick it does override, frame after frame, inherited ones too.
class OnlyFixed : public Component {
public:
    int calls = 0;

protected:
    void fixedTick() override { ++calls; }
};
class OnlyFrame : public Component {
public:
    int calls = 0;

protected:
    void frameTick() override { ++calls; }
};
class OnlyLate : public Component {
public:
    int calls = 0;

protected:
    void lateTick() override { ++calls; }
};
class FrameByInheritance : public OnlyFrame {};

TEST_F(Lifecycle, EachTickReachesTheClassesThatOverrideIt) {
    SceneObject& o = engine.createObject("Ticks");
    o.addComponent<Component>();
    auto& fixed = o.addComponent<OnlyFixed>();
    auto& frame = o.addComponent<OnlyFrame>();
    auto& late = o.addComponent<OnlyLate>();
    auto& inherited = o.addComponent<FrameByInheritance>();
    constexpr int kFrames = 5;
    for (int i = 0; i < kFrames; ++i)
        engine.frame(kFrame);
    for (const int calls : {fixed.calls, frame.calls, late.calls, inherited.calls})
        EXPECT_EQ(calls, kFrames);
    // Off and on again: still called.
    frame.setEnabled(false);
    engine.frame(kFrame);
    frame.setEnabled(true);
    engine.frame(kFrame);
    EXPECT_EQ(frame.calls, kFrames + 1);
}

// Four components a, b, c, d that tick, in creation order, each with one that never ticks
// beside it. Something happens to them before the second frame, during b's frame tick in it,
// and after it; the frame and late ticks of the second and third frames follow the frame's
// rules whatever the engine does to keep its passes short.
struct Rig {
    Engine& engine;
    std::vector<std::string>& journal;
    std::map<char, Recorder*> r;

    void spawn(char label) {
        SceneObject& o = engine.createObject(std::string(1, label));
        o.addComponent<Component>();
        r[label] = &o.addComponent<Recorder>(journal, std::string(1, label));
    }
    void enable(char label, bool on) { r[label]->setEnabled(on); }
};

struct PassCase {
    const char* name;
    std::function<void(Rig&)> before, duringB, after;
    const char* second;  // the labels of the frame ticks, then of the late ticks
    const char* third;
};

void PrintTo(const PassCase& c, std::ostream* out) {
    *out << c.name;
}

class TickPasses : public Lifecycle, public ::testing::WithParamInterface<PassCase> {
protected:
    std::string ticks() {
        std::string frame, late;
        for (const std::string& j : take()) {
            if (j.ends_with(":frameTick")) frame += j.substr(0, j.find(':'));
            if (j.ends_with(":lateTick")) late += j.substr(0, j.find(':'));
        }
        return frame + "|" + late;
    }
};

TEST_P(TickPasses, FollowCreationOrderAndTheFrameRules) {
    const PassCase& c = GetParam();
    engine.clock().fixedDeltaTime = 1.0f;  // no fixed steps: frame and late ticks only
    Rig rig{engine, journal, {}};
    for (char label : std::string("abcd"))
        rig.spawn(label);
    engine.frame(kFrame);
    ASSERT_EQ(ticks(), "abcd|abcd");
    if (c.before) c.before(rig);
    bool done = false;
    rig.r['b']->onFrameTick = [&] {
        if (done || !c.duringB) return;
        done = true;
        c.duringB(rig);
    };
    engine.frame(kFrame);
    EXPECT_EQ(ticks(), c.second) << "second frame";
    if (c.after) c.after(rig);
    engine.frame(kFrame);
    EXPECT_EQ(ticks(), c.third) << "third frame";
}

const PassCase kPassCases[] = {
    {"DisabledLaterInThePass", nullptr, [](Rig& g) { g.enable('c', false); },
     [](Rig& g) { g.enable('c', true); }, "abd|abd", "abcd|abcd"},
    {"DisabledAndEnabledAgainAfterItsTick", nullptr,
     [](Rig& g) {
         g.enable('a', false);
         g.enable('a', true);
     },
     nullptr, "abcd|abcd", "abcd|abcd"},
    // Found disabled and passed over, then enabled by b: in time for the late pass.
    {"EnabledAgainAfterThePassWentBy", [](Rig& g) { g.enable('a', false); },
     [](Rig& g) { g.enable('a', true); }, nullptr, "bcd|abcd", "abcd|abcd"},
    {"HiddenAndShownAgain", nullptr, [](Rig& g) { g.r['d']->object().setActive(false); },
     [](Rig& g) { g.r['d']->object().setActive(true); }, "abc|abc", "abcd|abcd"},
    // Destroying marks for the end of the frame: the frame's ticks still reach it.
    {"ObjectDestroyedLaterInThePass", nullptr, [](Rig& g) { g.engine.destroy(g.r['c']->object()); },
     nullptr, "abcd|abcd", "abd|abd"},
    {"DestroysItself", nullptr, [](Rig& g) { g.engine.destroy(*g.r['b']); }, nullptr, "abcd|abcd",
     "acd|acd"},
    // Made during a frame tick: starts in the next frame, after everything made before it.
    {"CreatedDuringThePass", nullptr, [](Rig& g) { g.spawn('e'); }, nullptr, "abcd|abcd",
     "abcde|abcde"},
    // Back in its place among the ones made while it was out.
    {"BackBetweenNewcomers", nullptr, [](Rig& g) { g.enable('b', false); },
     [](Rig& g) {
         g.spawn('e');
         g.enable('b', true);
         g.spawn('f');
     },
     "abcd|acd", "abcdef|abcdef"},
};

INSTANTIATE_TEST_SUITE_P(Changes, TickPasses, ::testing::ValuesIn(kPassCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sl::test
