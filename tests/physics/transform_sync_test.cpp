#include <functional>

#include "platform/physics/world_local.h"
#include "tests/physics/physics_scene.h"

namespace sl::test {
namespace {

// A box part 2 m out on a holder 10 m along +Z from the origin, under a rig; the syncs skip
// transforms they find unchanged, so each way of moving the part must still reach it.
class TransformSync : public PhysicsScene {
protected:
    void build(bool onBody) {
        rig = &object("Rig", {0, 0, 0});
        holder = &engine.createObject("Holder", rig);
        holder->transform().setLocalPosition({0, 0, 10});
        if (onBody) {
            auto& body = holder->addComponent<RigidBody>();
            body.isKinematic = true;
            body.useGravity = false;
        }
        part = &engine.createObject("Part", holder);
        part->transform().setLocalPosition({0, 0, 2});
        part->addComponent<BoxCollider>(Vec3{1, 1, 1});
        elsewhere = &object("Elsewhere", {0, 0, 20});
    }
    void clear() {
        engine.destroy(*rig);
        engine.destroy(*elsewhere);
        frames(1);
    }
    // Along +Z from the origin: how far to the part, or -1 when the ray meets nothing.
    float distanceToPart() {
        RaycastHit hit;
        if (!world().raycast({0, 0, 0}, {0, 0, 1}, hit, 100)) return -1;
        EXPECT_EQ(hit.object, part);
        return hit.distance;
    }

    SceneObject* rig = nullptr;
    SceneObject* holder = nullptr;
    SceneObject* part = nullptr;
    SceneObject* elsewhere = nullptr;
};

struct MoveCase {
    const char* label;
    std::function<void(SceneObject& rig, SceneObject& holder, SceneObject& part,
                       SceneObject& elsewhere)>
        move;
    float distance;  // to the part's near face afterwards
    bool onBodyToo;  // also with a kinematic body on the holder carrying the part
};

const MoveCase kMoves[] = {
    {"own position",
     [](SceneObject&, SceneObject&, SceneObject& p, SceneObject&) {
         p.transform().setLocalPosition({0, 0, 5});
     },
     14.5f, true},
    {"parent position",
     [](SceneObject&, SceneObject& h, SceneObject&, SceneObject&) {
         h.transform().setLocalPosition({0, 0, 13});
     },
     14.5f, true},
    {"parent rotation",
     [](SceneObject&, SceneObject& h, SceneObject&, SceneObject&) {
         h.transform().setLocalRotation(Quat::euler(0, 180, 0));
     },
     7.5f, true},
    // The part 6 m out and 3 m deep.
    {"parent scale",
     [](SceneObject&, SceneObject& h, SceneObject&, SceneObject&) {
         h.transform().setLocalScale({1, 1, 3});
     },
     14.5f, true},
    {"grandparent position",
     [](SceneObject& r, SceneObject&, SceneObject&, SceneObject&) {
         r.transform().setPosition({0, 0, 3});
     },
     14.5f, true},
    {"new parent",
     [](SceneObject&, SceneObject&, SceneObject& p, SceneObject& e) {
         p.transform().setParent(&e.transform(), false);
     },
     21.5f, false},
};

TEST_F(TransformSync, EveryMoveOfThePartIsSeenByTheNextQuery) {
    for (bool onBody : {false, true}) {
        for (const MoveCase& c : kMoves) {
            if (onBody && !c.onBodyToo) continue;
            SCOPED_TRACE(std::string(c.label) + (onBody ? " (on a body)" : ""));
            build(onBody);
            // Long enough in place to be checked once a pass only: seen at the next pass.
            frames(5);
            c.move(*rig, *holder, *part, *elsewhere);
            frames(1);
            EXPECT_NEAR(distanceToPart(), c.distance, 1e-3f);
            clear();
        }
    }
}

TEST_F(TransformSync, MovesInTheMiddleOfAPassAreSeenOnceThePartMoves) {
    for (bool onBody : {false, true}) {
        for (const MoveCase& c : kMoves) {
            if (onBody && !c.onBodyToo) continue;
            SCOPED_TRACE(std::string(c.label) + (onBody ? " (on a body)" : ""));
            build(onBody);
            frames(5);
            // A first move makes the part one that is checked at every query...
            part->transform().setLocalPosition({0, 0, 2.5f});
            EXPECT_NEAR(distanceToPart(), 12.0f, 1e-3f);
            part->transform().setLocalPosition({0, 0, 2});
            EXPECT_NEAR(distanceToPart(), 11.5f, 1e-3f);
            // ...so that this one, in the same pass, is seen by the next ray.
            c.move(*rig, *holder, *part, *elsewhere);
            EXPECT_NEAR(distanceToPart(), c.distance, 1e-3f);
            clear();
        }
    }
}

TEST_F(TransformSync, ABodyUnderAMovingParentIsHitWhereItIsNow) {
    build(true);
    frames(5);
    // The part never moves relative to its body: only the body's own pose tells.
    for (float z : {3.0f, 6.0f, -4.0f}) {
        rig->transform().setPosition({0, 0, z});
        EXPECT_NEAR(distanceToPart(), 11.5f + z, 1e-3f);
    }
}

struct VisitCase {
    const char* label;
    std::function<void(SceneObject& rig, SceneObject& holder, SceneObject& part)> move;
    std::uint64_t synced;  // colliders looked at by the next query
    float distance;        // to the part afterwards, -1 for none
};

// A sync looks at what moved and at nothing else: not at the hundred crates standing by, nor
// at the part when only something beside it moved.
TEST_F(TransformSync, ASyncLooksOnlyAtWhatMoved) {
    const VisitCase cases[] = {
        {"nothing", [](auto&, auto&, auto&) {}, 0, 11.5f},
        {"the part",
         [](auto&, auto&, auto& p) {
             p.transform().setLocalPosition({0, 0, 5});
         },
         1, 14.5f},
        {"its grandparent",
         [](auto& r, auto&, auto&) { r.transform().setLocalRotation(Quat::euler(0, 180, 0)); }, 1,
         -1},
        {"a sibling of its holder",
         [](auto& r, auto&, auto&) {
             r.transform().child(1).setLocalPosition({0, 5, 0});
         },
         0, 11.5f},
        {"its holder, twice",
         [](auto&, auto& h, auto&) {
             h.transform().setLocalPosition({0, 0, 12});
             h.transform().setLocalPosition({0, 0, 13});
         },
         1, 14.5f},
    };
    for (const VisitCase& c : cases) {
        SCOPED_TRACE(c.label);
        build(false);
        engine.createObject("Lamp", rig);  // moves nothing that collides
        std::vector<SceneObject*> crates;
        for (int i = 0; i < 100; ++i)
            crates.push_back(
                &box("Crate", {static_cast<float>(i % 10) * 3 + 5, 0, -5.0f - i / 10}, {1, 1, 1}));
        frames(3);
        EXPECT_NEAR(distanceToPart(), 11.5f, 1e-3f);
        std::uint64_t& synced = world().impl().collidersSynced;
        synced = 0;
        c.move(*rig, *holder, *part);
        const float distance = distanceToPart();
        EXPECT_EQ(synced, c.synced);
        if (c.distance < 0) {
            EXPECT_EQ(distance, -1.0f);
        } else {
            EXPECT_NEAR(distance, c.distance, 1e-3f);
        }
        // The step after the move looks at nothing again, nor does the next query.
        synced = 0;
        frames(1);
        distanceToPart();
        EXPECT_EQ(synced, 0u);
        for (SceneObject* crate : crates)
            engine.destroy(*crate);
        clear();
    }
}

// The sync reads a pose from the root down in one pass: the very numbers the transform gives,
// so that Bullet is handed what it was always handed.
TEST_F(TransformSync, APoseReadInOnePassIsTheTransformsOwn) {
    for (int depth : {1, 2, 5, 31, 32, 33, 40}) {
        SCOPED_TRACE(depth);
        SceneObject* at = &object("Chain", {1, 2, 3});
        SceneObject& root = *at;
        for (int i = 1; i < depth; ++i) {
            at = &engine.createObject("Link", at);
            const float k = static_cast<float>(i);
            at->transform().setLocalPosition({0.3f * k, -0.7f, 1.1f});
            at->transform().setLocalRotation(Quat::euler(11 * k, 37 * k, -5 * k));
            at->transform().setLocalScale({1.0f + 0.01f * k, 0.99f, 1.02f});
        }
        const Transform& t = at->transform();
        const Pose pose = worldPose(t);
        EXPECT_EQ(pose.position, t.position());
        EXPECT_EQ(pose.rotation, t.rotation());
        EXPECT_EQ(pose.scale, t.lossyScale());
        engine.destroy(root);
        frames(1);
    }
}

// A query syncs the layers it looks at; the moves on other layers wait for a query that looks
// at them, and that one sees them.
TEST_F(TransformSync, AQuerySyncsTheLayersItLooksAt) {
    SceneObject& wall = box("Wall", {0, 0, 10}, {4, 4, 1});
    SceneObject& ghost = box("Ghost", {0, 0, 5}, {4, 4, 1}, 9);
    frames(3);
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, hit));  // the pass's full sync
    std::uint64_t& synced = world().impl().collidersSynced;
    synced = 0;
    wall.transform().setPosition({0, 0, 8});
    ghost.transform().setPosition({0, 0, 4});
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, hit, 100, layerBit(0)));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    EXPECT_EQ(synced, 1u);
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, hit, 100, layerBit(9)));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
    EXPECT_EQ(synced, 2u);
    // Both again, in one query.
    wall.transform().setPosition({0, 0, 9});
    ghost.transform().setPosition({0, 0, 6});
    EXPECT_EQ(world().raycastAll({0, 0, 0}, {0, 0, 1}, 100, layerBit(0) | layerBit(9)).size(), 2u);
    EXPECT_EQ(synced, 4u);
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, hit, 100, layerBit(9)));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
}

}  // namespace
}  // namespace sl::test
