#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace sl {
namespace {

// Writes down the transforms it is told about.
struct Notes final : TransformWatcher {
    void transformChanged(Transform& t) override { told.push_back(t.object().name()); }
    std::vector<std::string> told;
};

// Rig > Arm > Hand (watched), and Other beside the rig with Stone (watched) under it.
struct WatchedRig {
    WatchedRig() {
        rig = &engine.createObject("Rig");
        arm = &engine.createObject("Arm", rig);
        hand = &engine.createObject("Hand", arm);
        other = &engine.createObject("Other");
        stone = &engine.createObject("Stone", other);
        hand->transform().setWatcher(&notes);
        stone->transform().setWatcher(&notes);
    }
    Engine engine;
    Notes notes;
    SceneObject* rig;
    SceneObject* arm;
    SceneObject* hand;
    SceneObject* other;
    SceneObject* stone;
};

class TransformWatch : public ::testing::Test, protected WatchedRig {};

struct ChangeCase {
    const char* label;
    std::function<void(WatchedRig&)> change;
    std::vector<std::string> told;
};

// Every way a world pose can change reaches the watched transforms under it, and nothing
// else does.
TEST(TransformWatchChanges, EveryChangeAboveOrAtAWatchedTransformIsTold) {
    const ChangeCase cases[] = {
        {"own position",
         [](auto& f) {
             f.hand->transform().setLocalPosition({1, 0, 0});
         },
         {"Hand"}},
        {"parent rotation",
         [](auto& f) { f.arm->transform().setLocalRotation(Quat::euler(0, 90, 0)); },
         {"Hand"}},
        {"root scale",
         [](auto& f) {
             f.rig->transform().setLocalScale({2, 2, 2});
         },
         {"Hand"}},
        {"world position of the root",
         [](auto& f) {
             f.other->transform().setPosition({0, 3, 0});
         },
         {"Stone"}},
        {"re-parented",
         [](auto& f) { f.hand->transform().setParent(&f.other->transform()); },
         {"Hand"}},
        {"a parent re-parented",
         [](auto& f) { f.arm->transform().setParent(&f.other->transform(), false); },
         {"Hand"}},
        {"an object beside them", [](auto& f) { f.engine.createObject("New", f.rig); }, {}},
        {"a child of a watched one",
         [](auto& f) {
             f.engine.createObject("Finger", f.hand).transform().setLocalPosition({0, 1, 0});
         },
         {}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.label);
        WatchedRig rig;
        c.change(rig);
        EXPECT_EQ(rig.notes.told, c.told);
    }
}

TEST_F(TransformWatch, ToldOnceUntilRearmed) {
    hand->transform().setLocalPosition({1, 0, 0});
    rig->transform().setLocalPosition({0, 0, 5});
    EXPECT_EQ(notes.told, std::vector<std::string>{"Hand"});
    hand->transform().rearm();
    arm->transform().setLocalPosition({0, 1, 0});
    EXPECT_EQ(notes.told, (std::vector<std::string>{"Hand", "Hand"}));
}

TEST_F(TransformWatch, AWatchedSubtreeMovedElsewhereIsToldOfItsNewAncestors) {
    SceneObject& shelf = engine.createObject("Shelf");
    SceneObject& box = engine.createObject("Box", &shelf);
    arm->transform().setParent(&box.transform());
    hand->transform().rearm();
    notes.told.clear();
    // The old ancestors no longer lead to it; the new ones do, however high up.
    rig->transform().setLocalPosition({0, 0, 5});
    EXPECT_TRUE(notes.told.empty());
    shelf.transform().setLocalPosition({0, 0, 5});
    EXPECT_EQ(notes.told, std::vector<std::string>{"Hand"});
}

TEST_F(TransformWatch, NotToldOnceItStopsWatching) {
    hand->transform().setWatcher(nullptr);
    rig->transform().setLocalPosition({0, 0, 5});
    hand->transform().setLocalPosition({0, 0, 5});
    EXPECT_TRUE(notes.told.empty());
    // The counts above it went down with it: another watched one below still reports.
    SceneObject& palm = engine.createObject("Palm", hand);
    palm.transform().setWatcher(&notes);
    rig->transform().setLocalPosition({0, 0, 6});
    EXPECT_EQ(notes.told, std::vector<std::string>{"Palm"});
}

// Hears of the arm's own changes only, past 5 cm for moves, turns only when asked.
struct LocalNotes final : LocalWatcher {
    void localChanged(Transform& t, std::uint32_t tag, LocalChange change) override {
        const char* what = change == LocalChange::Moved      ? "moved"
                           : change == LocalChange::Turned   ? "turned"
                           : change == LocalChange::Reshaped ? "reshaped"
                                                             : "gone";
        told.push_back(t.object().name() + " " + what + " " + std::to_string(tag));
    }
    std::vector<std::string> told;
};

struct LocalCase {
    const char* label;
    bool turnsToo;
    std::function<void(WatchedRig&)> change;
    std::vector<std::string> told;
};

// A local watcher hears of the transform's own changes as they happen, every one of them:
// moves past its room, any new scale or parent, turns when it asked for them; never of an
// ancestor's or a child's.
TEST(TransformLocalWatch, HearsOfTheTransformsOwnChangesOnly) {
    const LocalCase cases[] = {
        {"a move within the room",
         false,
         [](WatchedRig& r) {
             r.arm->transform().setLocalPosition({0.03f, 0, 0});
         },
         {}},
        {"a move past it, twice",
         false,
         [](WatchedRig& r) {
             r.arm->transform().setLocalPosition({0.2f, 0, 0});
             r.arm->transform().setPosition({0.3f, 0, 0});
         },
         {"Arm moved 7", "Arm moved 7"}},
        {"small steps that add up past it",
         false,
         [](WatchedRig& r) {
             for (int i = 1; i <= 7; ++i)
                 r.arm->transform().setLocalPosition({0.01f * static_cast<float>(i), 0, 0});
         },
         {"Arm moved 7", "Arm moved 7"}},
        {"to and fro near its edge, then a step past it",
         false,
         [](WatchedRig& r) {
             for (int i = 0; i < 6; ++i)
                 r.arm->transform().setLocalPosition({i % 2 ? 0.0f : 0.045f, 0, 0});
             r.arm->transform().setLocalPosition({0.045f, 0, 0});
             r.arm->transform().setPosition({0.052f, 0, 0});
             r.arm->transform().setLocalPosition({0.04f, 0, 0});  // back inside
             r.arm->transform().setLocalPosition({0.0f, 0.051f, 0});
         },
         {"Arm moved 7", "Arm moved 7"}},
        {"a new scale",
         false,
         [](WatchedRig& r) {
             r.arm->transform().setLocalScale({1, 1.01f, 1});
         },
         {"Arm reshaped 7"}},
        {"a new parent",
         false,
         [](WatchedRig& r) { r.arm->transform().setParent(&r.other->transform()); },
         {"Arm reshaped 7", "Arm reshaped 7"}},
        {"a turn, not asked for",
         false,
         [](WatchedRig& r) { r.arm->transform().setLocalRotation(Quat::euler(0, 30, 0)); },
         {}},
        {"a turn, asked for",
         true,
         [](WatchedRig& r) {
             r.arm->transform().setLocalRotation(Quat::euler(0, 30, 0));
             r.arm->transform().rotate({0, 1, 0}, 10);
         },
         {"Arm turned 7", "Arm turned 7"}},
        {"the rig and the hand",
         true,
         [](WatchedRig& r) {
             r.rig->transform().setLocalPosition({5, 0, 0});
             r.rig->transform().setLocalRotation(Quat::euler(0, 90, 0));
             r.hand->transform().setLocalPosition({0, 5, 0});
         },
         {}},
        {"its end",
         false,
         [](WatchedRig& r) {
             r.engine.destroy(*r.arm);
             r.engine.runFrames(1, 1.0f / 60);
             r.arm = nullptr;
         },
         // Taken off its parent on the way out, then the end.
         {"Arm reshaped 7", "Arm gone 7"}},
    };
    for (const LocalCase& c : cases) {
        SCOPED_TRACE(c.label);
        WatchedRig rig;
        LocalNotes notes;
        rig.arm->transform().setLocalWatcher(&notes, 7, c.turnsToo, 0.05f);
        c.change(rig);
        EXPECT_EQ(notes.told, c.told);
        if (rig.arm && rig.arm->transform().localWatcher() == &notes)
            rig.arm->transform().setLocalWatcher(nullptr, 0, false);
    }
}

// Holds one turn of one transform, as a figure holds its joints' turns, and counts what it
// is asked to do.
struct HeldTurn final : PoseSource {
    void settlePose() override {
        if (!held) return;
        held = false;
        ++settled;
        of->settleTurn(turn, stamp);
    }
    void poseReleased(Transform&) override { ++released; }
    void hold(Quat q) {
        turn = q;
        stamp = Transform::takeStamp();
        held = true;
    }
    Transform* of = nullptr;
    Quat turn;
    std::uint64_t stamp = 0;
    bool held = false;
    int settled = 0, released = 0;
};

// Rig > Arm > Hand, nothing watched, the arm's turns held by a source; Other beside the rig.
struct HeldRig {
    HeldRig() {
        rig = &engine.createObject("Rig");
        arm = &engine.createObject("Arm", rig);
        hand = &engine.createObject("Hand", arm);
        other = &engine.createObject("Other");
        hand->transform().setLocalPosition({0, -0.3f, 0});
        source.of = &arm->transform();
        arm->transform().setPoseSource(&source);
        source.hold(Quat::euler(40, 0, 10));
    }
    Engine engine;
    HeldTurn source;
    SceneObject* rig;
    SceneObject* arm;
    SceneObject* hand;
    SceneObject* other;
};

// Whatever reads the arm, or what its turn carries, or sets it, finds the held turn written
// first, stamped when it was held; a set comes after it.
TEST(TransformPoseSource, AHeldTurnIsWrittenBeforeTheTransformIsReadOrSet) {
    struct Access {
        const char* label;
        void (*touch)(HeldRig& r);
        bool sets;
    };
    const Access accesses[] = {
        {"its local rotation", [](HeldRig& r) { (void)r.arm->transform().localRotation(); }, false},
        {"its local position", [](HeldRig& r) { (void)r.arm->transform().localPosition(); }, false},
        {"its rotation", [](HeldRig& r) { (void)r.arm->transform().forward(); }, false},
        {"its version", [](HeldRig& r) { (void)r.arm->transform().version(); }, false},
        {"the hand's place", [](HeldRig& r) { (void)r.hand->transform().position(); }, false},
        {"a move of it",
         [](HeldRig& r) {
             r.arm->transform().setLocalPosition({1, 0, 0});
         },
         true},
        {"a turn by another",
         [](HeldRig& r) {
             r.arm->transform().rotate({0, 1, 0}, 30);
         },
         true},
        {"a new parent",
         [](HeldRig& r) { r.arm->transform().setParent(&r.other->transform(), false); }, true},
    };
    for (const Access& a : accesses) {
        SCOPED_TRACE(a.label);
        HeldRig r;
        const Quat held = r.source.turn.normalized();
        const std::uint64_t stamp = r.source.stamp;
        EXPECT_EQ(r.source.settled, 0) << "written before anything asked";
        a.touch(r);
        EXPECT_EQ(r.source.settled, 1);
        if (a.sets) {
            EXPECT_GT(r.arm->transform().version(), stamp);
        } else {
            EXPECT_EQ(r.arm->transform().localRotation(), held);
            EXPECT_EQ(r.arm->transform().version(), stamp);
        }
    }
    // "A turn by another" turned the held turn further, not what was there before.
    HeldRig r;
    r.arm->transform().rotate({0, 1, 0}, 30);
    const Quat expected =
        (r.source.turn.normalized() * Quat::angleAxis(30, {0, 1, 0})).normalized();
    EXPECT_EQ(r.arm->transform().localRotation(), expected);
}

// A watcher that would hear of the arm's turns takes the arm from its source, which writes
// what it holds first: from then on every turn is the arm's own and told as it happens.
TEST(TransformPoseSource, AWatcherThatHearsItsTurnsTakesItFromItsSource) {
    struct Watch {
        const char* label;
        void (*watch)(HeldRig& r, LocalNotes& local, Notes& notes);
        bool takes;
    };
    const Watch watches[] = {
        {"a local watcher of its turns",
         [](HeldRig& r, LocalNotes& local, Notes&) {
             r.arm->transform().setLocalWatcher(&local, 1, true);
         },
         true},
        {"a local watcher of its moves only",
         [](HeldRig& r, LocalNotes& local, Notes&) {
             r.arm->transform().setLocalWatcher(&local, 1, false, 0.05f);
         },
         false},
        {"a watcher of it",
         [](HeldRig& r, LocalNotes&, Notes& notes) { r.arm->transform().setWatcher(&notes); },
         true},
        {"a watcher of its hand",
         [](HeldRig& r, LocalNotes&, Notes& notes) { r.hand->transform().setWatcher(&notes); },
         true},
        {"a watcher of the rig above it",
         [](HeldRig& r, LocalNotes&, Notes& notes) { r.rig->transform().setWatcher(&notes); },
         false},
    };
    for (const Watch& w : watches) {
        SCOPED_TRACE(w.label);
        HeldRig r;
        LocalNotes local;
        Notes notes;
        w.watch(r, local, notes);
        EXPECT_EQ(r.source.released, w.takes ? 1 : 0);
        EXPECT_EQ(r.source.settled, w.takes ? 1 : 0);
        if (w.takes) {
            // No longer held: the source is not asked again, and the watcher hears the turn.
            r.source.hold(Quat::euler(0, 20, 0));
            r.arm->transform().setLocalRotation(Quat::euler(0, 50, 0));
            EXPECT_EQ(r.source.settled, 1);
            EXPECT_TRUE(!local.told.empty() || !notes.told.empty());
        }
        r.arm->transform().setLocalWatcher(nullptr, 0, false);
        for (SceneObject* o : {r.rig, r.arm, r.hand})
            o->transform().setWatcher(nullptr);
        r.arm->transform().setPoseSource(nullptr);
    }
}

}  // namespace
}  // namespace sl
