/*
 * Two scenes check what a blast reaches and what a bullet sets off. In the first a grenade burns
 * down its fuse among enemies and crates at chosen distances, and the harm to each is read
 * afterwards. In the second a gun hits a hanging sign, which drops, and a drum, whose blast hurts
 * an enemy beside it. Shots land at once, while fuses and falls need frames run.
 */
#include "platform/kit/props/breakable_object.h"
#include "platform/kit/props/explosive_object.h"
#include "platform/kit/props/falling_object.h"
#include "platform/kit/weapons/effects.h"
#include "platform/kit/weapons/grenade.h"
#include "tests/kit/kit_fixture.h"

namespace sl::test {
namespace {

TEST_F(KitScene, AGrenadeHurtsWhatIsInItsRadiusOnly) {
    floor();
    SceneObject& near = enemy({2, 0, 0});
    SceneObject& edge = enemy({-4.5f, 0, 0});
    SceneObject& far = enemy({0, 0, 8});
    SceneObject& crateIn = block("Crate In", {0, 0.4f, -3}, {0.8f, 0.8f, 0.8f});
    crateIn.addComponent<BreakableObject>().hitPoints = 30;
    SceneObject& crateOut = block("Crate Out", {0, 0.4f, -9}, {0.8f, 0.8f, 0.8f});
    crateOut.addComponent<BreakableObject>().hitPoints = 30;
    int deaths = 0;
    near.getComponent<EnemyDamage>()->died.add([&] { ++deaths; });

    SceneObject& g = engine.createObject("Grenade");
    g.setLayer(kIgnoreRaycastLayer);
    g.transform().setPosition({0, 0.3f, 0});
    auto& grenade = g.addComponent<Grenade>();
    grenade.fuse = 0.5f;
    grenade.blastRadius = 6;
    grenade.blastDamage = 160;
    // Twenty frames are a third of a second, short of the 0.5 s fuse; twenty more make two thirds
    // and pass it.
    frames(20);
    EXPECT_FALSE(grenade.hasExploded());
    frames(20);

    EXPECT_EQ(engine.findService<Effects>()->added(Effects::Kind::Explosion), 1u);
    EXPECT_TRUE(near.getComponent<EnemyDamage>()->dead());
    EXPECT_EQ(deaths, 1);  // six body parts in the blast, one death
    const float edgeLeft = edge.getComponent<EnemyDamage>()->hitPoints;
    // The blast's 160 is more than an enemy's 100 points, so surviving at 4.5 of the radius of 6
    // shows that damage falls with distance.
    EXPECT_GT(edgeLeft, 0);
    EXPECT_LT(edgeLeft, 100);
    EXPECT_FLOAT_EQ(far.getComponent<EnemyDamage>()->hitPoints, 100);
    EXPECT_TRUE(crateIn.getComponent<BreakableObject>()->isBroken());
    EXPECT_FALSE(crateOut.getComponent<BreakableObject>()->isBroken());
    EXPECT_EQ(engine.find("/Grenade"), nullptr);
}

TEST_F(KitScene, ShotPropsFallOrBlowUp) {
    floor();
    Shooter s = shooter({0, 1.65f, 0});
    s.gun->fireRate = 0;

    SceneObject& sign = block("Sign", {-2, 2.5f, 6}, {1, 0.6f, 0.1f});
    sign.addComponent<RigidBody>();
    auto& falling = sign.addComponent<FallingObject>();
    frames(30);
    EXPECT_NEAR(sign.transform().position().y, 2.5f, 1e-4f);  // hangs until hit
    s.aimAt(sign.transform().position());
    ASSERT_TRUE(s.gun->fire());
    frames(30);
    EXPECT_TRUE(falling.fallen());
    EXPECT_LT(sign.transform().position().y, 2.0f);

    SceneObject& drum = block("Drum", {2, 0.5f, 6}, {0.6f, 1, 0.6f});
    auto& explosive = drum.addComponent<ExplosiveObject>();
    // The first hit of 10 leaves 5 of the 15 points and the second uses them up.
    explosive.hitPoints = 15;
    // It stands about 1.6 from the drum and off the line of fire, so its lost points come from the
    // blast.
    SceneObject& nearby = enemy({3.5f, 0, 6.5f});
    s.gun->damage = 10;
    s.aimAt(drum.transform().position());
    ASSERT_TRUE(s.gun->fire());
    EXPECT_FALSE(explosive.hasExploded());
    frames(1);
    ASSERT_TRUE(s.gun->fire());
    EXPECT_TRUE(explosive.hasExploded());
    EXPECT_FALSE(drum.activeSelf());
    EXPECT_LT(nearby.getComponent<EnemyDamage>()->hitPoints, 100);
}

}  // namespace
}  // namespace sl::test
