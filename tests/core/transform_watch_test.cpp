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

}  // namespace
}  // namespace sl
