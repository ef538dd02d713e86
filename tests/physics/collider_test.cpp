/*
 * Checks how colliders turn an object's scale, rotation and centre offset into world space, and
 * how later edits to them reach ray queries. Bounds are read straight after a transform change,
 * while the ray tests run frames first so that edited radii, trigger flags and scales have reached
 * the physics world.
 */
#include "platform/core/log.h"
#include "tests/physics/physics_scene.h"

namespace sl::test {
namespace {

using Colliders = PhysicsScene;

struct BoundsCase {
    const char* label;
    Vec3 scale;
    Quat rotation;
    Vec3 min, max;
};

// A 1 x 2 x 4 box centred 1 m up its local Y, on an object at (10, 0, 0).
TEST_F(Colliders, WorldBoundsFollowScaleRotationAndCentre) {
    const BoundsCase cases[] = {
        {"plain", {1, 1, 1}, Quat::identity(), {9.5f, 0, -2}, {10.5f, 2, 2}},
        {"scaled", {2, 0.5f, 1}, Quat::identity(), {9, 0, -2}, {11, 1, 2}},
        {"quarter turn about Y", {1, 1, 1}, Quat::euler(0, 90, 0), {8, 0, -0.5f}, {12, 2, 0.5f}},
        {"quarter turn about Z", {1, 1, 1}, Quat::euler(0, 0, 90), {8, -0.5f, -2}, {10, 0.5f, 2}},
    };
    SceneObject& o = object("Crate", {10, 0, 0});
    auto& box = o.addComponent<BoxCollider>(Vec3{1, 2, 4}, Vec3{0, 1, 0});
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.label);
        o.transform().setLocalScale(c.scale);
        o.transform().setRotation(c.rotation);
        Vec3 lo, hi;
        // No frame runs between the change and this read. For the quarter turn about Z, the centre
        // offset (0, 1, 0) swings to (-1, 0, 0) and the 2 m side lies along X, so x runs from 8 to
        // 10.
        box.worldBounds(lo, hi);
        EXPECT_NEAR(distance(lo, c.min), 0.0f, 1e-4f);
        EXPECT_NEAR(distance(hi, c.max), 0.0f, 1e-4f);
    }
}

TEST_F(Colliders, RaysMeetTheScaledShapeAtItsCentre) {
    SceneObject& parent = object("Rack", {0, 0, 10});
    parent.transform().setLocalScale({2, 2, 2});
    SceneObject& ball = parent.createChild("Ball");
    ball.transform().setLocalPosition({1, 0, 0});  // 2 m to the right in the world
    // The parent's scale of 2 applies to both offsets and to the radius: the centre lands at (2,
    // 0, 10 - 2), so a ray along x = 2 first meets the surface at z = 7.
    auto& sphere = ball.addComponent<SphereCollider>(0.5f, Vec3{0, 0, -1});  // 2 m nearer
    frames(1);
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({2, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, &sphere);
    EXPECT_NEAR(hit.distance, 10 - 2 - 1, 1e-3f);  // radius 0.5 scaled to 1

    // Sizes are read again: the grown ball is met sooner.
    sphere.radius = 1.0f;
    frames(1);
    ASSERT_TRUE(world().raycast({2, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 10 - 2 - 2, 1e-3f);
}

TEST_F(Colliders, BecomingATriggerStopsBlocking) {
    auto& wall = *box("Wall", {0, 0, 5}, {4, 4, 1}).getComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 0, 0}, {0, 0, 1}, hit));
    wall.isTrigger = true;
    // The flag is a plain field, so the cast waits for a frame to pass it on.
    frames(1);
    EXPECT_FALSE(world().raycast({0, 0, 0}, {0, 0, 1}, hit));
}

TEST_F(Colliders, BadSizesAreReportedAndTheGameGoesOn) {
    Log::clear();
    SceneObject& o = object("Flat", {0, 0, 5});
    o.transform().setLocalScale({1, 0, 1});
    o.addComponent<BoxCollider>();
    frames(2);
    EXPECT_TRUE(Log::contains("BoxCollider on /Flat has a size or scale that is not positive",
                              LogLevel::Error));
    RaycastHit hit;
    // The ray runs 0.3 m off the axis, missing the collapsed box at the object's origin but
    // meeting it once the scale is 1 again.
    EXPECT_FALSE(world().raycast({0.3f, 0.3f, 0}, {0, 0, 1}, hit, 10));  // a speck for now
    o.transform().setLocalScale({1, 1, 1});                              // usable again
    frames(2);
    EXPECT_TRUE(world().raycast({0.3f, 0.3f, 0}, {0, 0, 1}, hit, 10));
}

}  // namespace
}  // namespace sl::test
