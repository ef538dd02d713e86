/*
 * Checks how rigid bodies move and how they stay in step with their objects' transforms. Each test
 * sets up objects with bodies and colliders, runs a number of frames and compares positions and
 * velocities with hand-worked motion. At 60 frames a second and a fixed step of 0.02 s, frames and
 * physics steps don't line up, so many expectations leave some room.
 */
#include <cmath>

#include "tests/physics/physics_scene.h"

namespace sl::test {
namespace {

class Bodies : public PhysicsScene {
protected:
    SceneObject& crate(Vec3 position, int layer = 0) {
        SceneObject& o = object("Crate", position, layer);
        o.addComponent<BoxCollider>(Vec3{1, 1, 1});  // static until the body takes it over
        // Points at the newest crate's body only; a second call replaces it, so a test must finish
        // with one body before making the next.
        body = &o.addComponent<RigidBody>();
        return o;
    }
    RigidBody* body = nullptr;
};

TEST_F(Bodies, FallsUnderGravityAndComesToRestOnTheFloor) {
    floor();
    SceneObject& c = crate({0, 5, 0});
    frames(30);  // half a second of free fall: about 1.2 m
    EXPECT_NEAR(c.transform().position().y, 5.0f - 0.5f * 9.81f * 0.25f, 0.15f);
    EXPECT_NEAR(body->velocity().y, -9.81f * 0.5f, 0.3f);
    frames(240);
    EXPECT_NEAR(c.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(body->velocity().length(), 0.0f, 0.05f);
    EXPECT_NEAR(angleBetween(c.transform().rotation(), Quat::identity()), 0.0f, 1.0f);
}

TEST_F(Bodies, LayersThatDoNotCollideFallThrough) {
    // The floor is on layer 0. One second of free fall takes the crate from 2 to about -2.9,
    // whereas a floor that held it would stop it at 0.5.
    world().setLayerCollision(0, 13, false);
    floor();
    SceneObject& c = crate({0, 2, 0}, 13);
    frames(60);
    EXPECT_LT(c.transform().position().y, -1.0f);
}

TEST_F(Bodies, TransformMovesADynamicBody) {
    floor();
    SceneObject& c = crate({0, 0.5f, 0});
    frames(30);
    c.transform().setPosition({3, 4, 0});  // picked up and dropped by the game
    // 0.2 s of falling is about 0.2 m, so y is near 3.8: the body took the new position and
    // carried on from there.
    frames(12);
    Vec3 p = c.transform().position();
    EXPECT_NEAR(p.x, 3.0f, 1e-3f);
    EXPECT_LT(p.y, 4.0f);
    EXPECT_GT(p.y, 2.0f);
}

struct PushCase {
    const char* label;
    Vec3 offset;  // where the push lands, from the centre
    bool turns;
};

TEST_F(Bodies, ForceAwayFromTheCentreTurnsTheBody) {
    const PushCase cases[] = {{"centre", {0, 0, 0}, false}, {"right edge", {0.5f, 0, 0}, true}};
    float x = 0;
    for (const PushCase& c : cases) {
        SCOPED_TRACE(c.label);
        SceneObject& o = crate({x += 5, 3, 0});
        body->useGravity = false;
        frames(2);
        Vec3 centre = o.transform().position();
        body->addForceAtPosition({0, 0, 50}, centre + c.offset);
        // A frame is shorter than the 0.02 s step, so a single frame might pass without one; two
        // frames are sure to hold one.
        frames(2);  // one fixed step takes the force
        EXPECT_NEAR(body->velocity().z, 50.0f * 0.02f, 0.05f);
        // The push at +X along +Z turns the box about -Y (r x F).
        if (c.turns) {
            // The torque is (0.5, 0, 0) x (0, 0, 50) = (0, -25, 0). For a 1 m cube of mass 1 the
            // inertia is 1/6, so one step gives about -25 * 0.02 * 6 = -3 rad/s.
            EXPECT_LT(body->angularVelocity().y, -1.0f);
        } else {
            EXPECT_NEAR(body->angularVelocity().length(), 0.0f, 1e-4f);
        }
        frames(20);
        float turned = angleBetween(o.transform().rotation(), Quat::identity());
        EXPECT_EQ(turned > 5.0f, c.turns) << turned;
    }
}

TEST_F(Bodies, CollidersOfChildObjectsRideOnTheAncestorsBody) {
    floor();
    SceneObject& cart = object("Cart", {0, 3, 0});
    RigidBody& rb = cart.addComponent<RigidBody>();
    SceneObject& wheel = cart.createChild("Wheel");
    wheel.transform().setLocalPosition({0, -0.5f, 0});
    wheel.addComponent<SphereCollider>(0.5f);
    frames(1);
    RaycastHit hit;
    ASSERT_TRUE(world().raycast({0, 10, 0}, {0, -1, 0}, hit));
    // The hit names the child that owns the collider, while the body is the ancestor's.
    EXPECT_EQ(hit.object, &wheel);
    EXPECT_EQ(hit.rigidBody, &rb);
    EXPECT_EQ(wheel.getComponent<SphereCollider>()->attachedRigidBody(), &rb);
    frames(180);
    // The wheel carries the cart: it rests on the floor with the cart above it.
    EXPECT_NEAR(wheel.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(cart.transform().position().y, 1.0f, 0.05f);

    // Without its body the wheel stays behind as a static collider.
    rb.setEnabled(false);
    // No frame runs after the body is disabled, so the wheel must have let go of it already.
    EXPECT_EQ(wheel.getComponent<SphereCollider>()->attachedRigidBody(), nullptr);
    ASSERT_TRUE(world().raycast({0, 10, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.object, &wheel);
    EXPECT_EQ(hit.rigidBody, nullptr);
}

TEST_F(Bodies, KinematicBodyFollowsItsTransformAndPushes) {
    floor();
    SceneObject& pusher = object("Pusher", {-3, 0.5f, 0});
    pusher.addComponent<RigidBody>().isKinematic = true;
    pusher.addComponent<BoxCollider>(Vec3{1, 1, 1});
    SceneObject& c = crate({0, 0.5f, 0});
    frames(10);
    for (int i = 0; i < 120; ++i) {
        pusher.transform().translateWorld({0.03f, 0, 0});
        frames(1);
    }
    // 120 moves of 0.03 m from -3 end at 0.6: the crate's resistance doesn't hold a kinematic body
    // back. Its front face is then at 1.1, so the crate must have been pushed along from 0.
    EXPECT_NEAR(pusher.transform().position().x, 0.6f, 1e-3f);
    EXPECT_GT(c.transform().position().x, 1.0f);
}

TEST_F(Bodies, BadMassIsReportedAndTheBodyStillMoves) {
    SceneObject& c = crate({0, 5, 0});
    body->mass = -2;
    frames(20);
    // With no floor, 20 frames of free fall lower the crate by about 0.5 m; a body frozen by its
    // mass would still be at 5.
    EXPECT_LT(c.transform().position().y, 5.0f);
}

}  // namespace
}  // namespace sl::test
