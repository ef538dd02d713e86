/*
 * Checks rotation read-back, parent and child transforms, and random ranges. The transform tests
 * build a small object tree in an engine of their own and never run a frame, so world and local
 * values must agree as soon as a setter returns. Rotations are compared through Euler angles or
 * the forward vector, with looser tolerances for angles, which are in degrees.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/engine.h"
#include "platform/core/random.h"

namespace sl::test {
namespace {

// The tolerance applies to each axis on its own, not to the distance between the points.
void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Euler, ReadBackInZeroTo360) {
    struct Case {
        Vec3 in, out;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},           {{0, 90, 0}, {0, 90, 0}},     {{0, -90, 0}, {0, 270, 0}},
        {{-30, 0, 0}, {330, 0, 0}},       {{10, 20, 30}, {10, 20, 30}}, {{0, 450, 0}, {0, 90, 0}},
        {{45, 180, -15}, {45, 180, 345}},
    };
    for (const Case& c : cases) {
        Vec3 e = Quat::euler(c.in).eulerAngles();
        // Checked apart from the tolerance below, which would let a tiny negative angle or a full
        // 360 pass as 0.
        for (float v : {e.x, e.y, e.z}) {
            EXPECT_GE(v, 0.0f);
            EXPECT_LT(v, 360.0f);
        }
        expectNear(e, c.out, 1e-2f);
    }
}

TEST(TransformTree, WorldAndLocalFollowTheParent) {
    Engine engine;
    SceneObject& parent = engine.createObject("Parent");
    SceneObject& child = parent.createChild("Child");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setRotation(Quat::euler(0, 90, 0));
    parent.transform().setLocalScale({2, 2, 2});
    child.transform().setLocalPosition({0, 0, 1});
    // Yaw 90 turns +Z forward into +X; scale 2 doubles the offset.
    expectNear(child.transform().position(), {12, 0, 0});
    expectNear(child.transform().forward(), {1, 0, 0});

    // The offset from the parent is (0, 5, 0); yaw leaves Y alone and scale 2 halves it to 2.5.
    child.transform().setPosition({10, 5, 0});
    expectNear(child.transform().localPosition(), {0, 2.5f, 0});

    // Re-parenting keeps the world pose.
    child.transform().setParent(nullptr);
    expectNear(child.transform().position(), {10, 5, 0});
    EXPECT_NEAR(child.transform().eulerAngles().y, 90, 1e-3);
    EXPECT_EQ(parent.childCount(), 0u);
    EXPECT_THROW(parent.transform().child(0), std::out_of_range);
    EXPECT_THROW(parent.setLayer(32), std::out_of_range);
}

TEST(TransformTree, RotateAboutLocalAxes) {
    Engine engine;
    SceneObject& o = engine.createObject("O");
    o.transform().setEulerAngles({0, 90, 0});
    o.transform().rotate({30, 0, 0});  // pitch about its own right axis
    expectNear(o.transform().eulerAngles(), {30, 90, 0}, 1e-3f);
    // Moves along the object's own forward: 2 units pitched down by 30 degrees change Y by -2 *
    // sin 30 = -1.
    o.transform().translate({0, 0, 2});
    EXPECT_NEAR(o.transform().position().y, -1.0f, 1e-4);  // forward is pitched down
    Vec3 target{0, 4, -5};
    o.transform().lookAt(target);
    expectNear(o.transform().forward(), (target - o.transform().position()).normalized());
}

TEST(RandomNumbers, BoundsAsTheGameUsesThem) {
    Random r(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        seen.insert(v);
    }
    // The integer range leaves out its upper bound, yet each of 0 to 4 must turn up. An empty or
    // negative range gives 0.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(r.range(0), 0);
    EXPECT_EQ(r.range(-3), 0);
    for (int i = 0; i < 2000; ++i) {
        float f = r.range(-0.5f, 0.5f);
        ASSERT_GE(f, -0.5f);
        ASSERT_LE(f, 0.5f);
    }
    EXPECT_EQ(r.range(2.0f, 2.0f), 2.0f);
    Random a(7), b(7);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a.range(1000), b.range(1000));
}

}  // namespace
}  // namespace sl::test
