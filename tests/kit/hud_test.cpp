/*
 * Four scenes check marks that point towards a sender, shot effects, markers over enemies, and a
 * mine underfoot. Each builds its objects in the fixture's engine, and those that depend on ageing
 * or contact run a set number of frames before reading the component or the shared effects
 * service. Moving an object or stopping the clock partway is part of the check, so the order of
 * steps matters.
 */
#include "platform/kit/hud/damage_indicator.h"
#include "platform/kit/hud/world_marker.h"
#include "platform/kit/props/mine.h"
#include "platform/kit/weapons/effects.h"
#include "tests/kit/kit_fixture.h"

namespace sl::test {
namespace {

TEST_F(KitScene, ADamageIndicatorKeepsOnePerSenderAndFades) {
    Shooter s = shooter({0, 1.65f, 0});  // facing +z
    auto& indicator = engine.createObject("HUD").addComponent<DamageIndicator>();
    SceneObject& right = engine.createObject("Right");
    right.transform().setPosition({5, 0, 0});
    SceneObject& behind = engine.createObject("Behind");
    behind.transform().setPosition({0, 0, -5});
    ASSERT_EQ(DamageIndicator::current(), &indicator);

    indicator.request(right);
    frames(30);
    right.transform().setPosition({0, 0, 5});  // it moved: the refresh points at where it is now
    // A second request from the same sender renews its entry at index 0, with new colour, position
    // and an age of 0, while another sender gets an entry of its own.
    indicator.request(right, Color::red());
    indicator.request(behind);

    ASSERT_EQ(indicator.indicators().size(), 2u);
    const auto& first = indicator.indicators()[0];
    EXPECT_EQ(first.colour, Color::red());
    EXPECT_FLOAT_EQ(first.age, 0);
    EXPECT_NEAR(DamageIndicator::bearing(first, s.player->transform()), 0, 0.1f);
    EXPECT_NEAR(
        std::abs(DamageIndicator::bearing(indicator.indicators()[1], s.player->transform())), 180,
        0.1f);
    // One second leaves something to see; 40 frames more, about 1.7 s in all, clear the list.
    frames(60);
    EXPECT_GT(indicator.indicators().size(), 0u);
    frames(40);
    EXPECT_TRUE(indicator.indicators().empty());
}

TEST_F(KitScene, EffectsAgeInScaledTime) {
    SceneObject& o = engine.createObject("Effects");
    auto& fx = o.addComponent<WeaponEffects>();
    fx.bulletTracers({0, 0, 1}, {0, 1, 0}, -3, 0, false);
    Effects& effects = engine.service<Effects>();
    ASSERT_EQ(effects.count(Effects::Kind::Tracer), 1u);
    EXPECT_NEAR(effects.active()[0].end.z, fx.tracerLength, 1e-3f);
    engine.clock().timeScale = 0;  // paused: the tracer hangs in the air
    frames(30);
    EXPECT_EQ(effects.count(Effects::Kind::Tracer), 1u);
    engine.clock().timeScale = 1;
    // Ten frames of running time are enough to end the tracer, so the thirty paused ones would
    // have ended it had they counted.
    frames(10);
    EXPECT_EQ(effects.count(Effects::Kind::Tracer), 0u);
}

TEST_F(KitScene, AWorldMarkerShowsWhileEnabledWhereTheCameraSeesIt) {
    Shooter s = shooter({0, 1.65f, 0});
    SceneObject& ahead = enemy({0, 0, 10});
    SceneObject& behind = enemy({0, 0, -10});
    auto views = WorldMarker::all(engine);
    ASSERT_EQ(views.size(), 2u);
    for (const auto& v : views) {
        if (v.marker == ahead.getComponent<WorldMarker>()) {
            EXPECT_TRUE(v.inFront);
            EXPECT_NEAR(v.viewport.x, 0.5f, 1e-3f);
            EXPECT_GT(v.viewport.y, 0.5f);  // over the head, above the eye line
        } else {
            // An enabled marker behind the camera is still listed, with inFront false; disabling
            // it takes it off the list.
            EXPECT_FALSE(v.inFront);
        }
    }
    behind.getComponent<WorldMarker>()->setEnabled(false);
    EXPECT_EQ(WorldMarker::all(engine).size(), 1u);
    (void)s;
}

TEST_F(KitScene, AMineGoesOffUnderThePlayerAndHurtsWhatIsNear) {
    floor();
    SceneObject& mine = engine.createObject("Mine");
    mine.transform().setPosition({0, 0.05f, 3});
    mine.addComponent<SphereCollider>(0.4f).isTrigger = true;
    auto& charge = mine.addComponent<Mine>();
    SceneObject& target = enemy({2, 0, 3});
    Shooter s = shooter({0, 1.65f, 0});
    frames(60);  // armed
    EXPECT_FALSE(charge.hasExploded());
    // The player is set down on the mine in one move, and the frames that follow give the trigger
    // time to notice the overlap.
    s.player->transform().setPosition({0, 0, 3});
    frames(3);
    EXPECT_TRUE(charge.hasExploded());
    EXPECT_LT(s.character->hitPoints, 100);
    EXPECT_LT(target.getComponent<EnemyDamage>()->hitPoints, 100);
    EXPECT_FALSE(mine.activeSelf());
}

}  // namespace
}  // namespace sl::test
