#include <gtest/gtest.h>

#include <memory>

#include "enemy/NPCAttack.h"
#include "platform/kit/enemies/body_part_damage.h"
#include "platform/kit/enemies/enemy_ai.h"
#include "platform/kit/enemies/enemy_damage.h"
#include "platform/kit/enemies/simple_enemy_gun.h"
#include "platform/kit/hud/damage_indicator.h"
#include "platform/kit/player/player_character.h"
#include "platform/kit/player/player_movement.h"
#include "platform/kit/props/props.h"
#include "platform/kit/testing/test_arena.h"
#include "platform/kit/weapons/effects.h"
#include "platform/physics/physics.h"
#include "platform/store/store.h"

namespace game::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The kit's arena with the player at the origin and one soldier 10 m in front of it whose
// stand-in gun is replaced by the game's enemy weapon.
class Attack : public ::testing::Test {
protected:
    Attack() {
        sl::ArenaOptions options;
        options.enemies = 0;
        options.dividingWall = false;
        options.coverBoxes = 0;
        options.props = false;
        options.playerStart = {0, 0, 0};
        options.playerInvulnerable = true;
        sl::buildArena(engine.activeScene(), options);
        sl::SceneObject& soldier = engine.instantiate(sl::arenaEnemyTemplate(false), {0, 0, 10},
                                                      sl::Quat::euler(0, 180, 0));
        soldier.getComponent<sl::SimpleEnemyGun>()->setEnabled(false);
        ai = soldier.getComponent<sl::EnemyAI>();
        attack = &soldier.addComponent<NPCAttack>();
        attack->burstShots = 3;
        attack->randomShots = 0;
        ai->attack.add(*attack, [this] { attack->Fire(); });
        player = engine.findWithTag("Player");
        movement = player->getComponentInChildren<sl::PlayerMovement>();
        engine.frame(kFrame);
    }

    // Stops the AI so a test can set what it saw.
    void holdStill(sl::Vec3 lastSeen, float targetEye = 0) {
        ai->setEnabled(false);
        ai->lastVisiblePosition = lastSeen;
        ai->targetEyeHeight = targetEye;
    }
    void runFor(double seconds) {
        double until = engine.clock().time + seconds;
        while (engine.clock().time + 1e-9 < until)
            engine.frame(kFrame);
    }

    sl::Engine engine;
    sl::EnemyAI* ai = nullptr;
    NPCAttack* attack = nullptr;
    sl::SceneObject* player = nullptr;
    sl::PlayerMovement* movement = nullptr;
};

TEST_F(Attack, AimPointAtCloseRangeStandingAndCrouched) {
    // Within 2.5 m: the last seen position exactly, spread or not.
    holdStill(attack->transform().position() + sl::Vec3{0, 0, -2}, 0.6f);
    attack->Fire();
    EXPECT_EQ(attack->targetPos, ai->lastVisiblePosition);

    // Farther: a standing player is aimed at with the eye-height lift.
    attack->inaccuracy = 0;
    holdStill({0, 0.9f, 0}, 0.6f);
    attack->shooting = false;
    attack->Fire();
    EXPECT_NEAR(attack->targetPos.y, 1.5f, 1e-4);
    EXPECT_NEAR(attack->rayOrigin.y, ai->eyeHeight, 1e-4);
    EXPECT_NEAR(attack->targetDir.length(), 1.0f, 1e-4);

    // A crouched player is not lifted.
    ASSERT_TRUE(movement->setPose(sl::PlayerMovement::Pose::Crouch));
    attack->shooting = false;
    attack->Fire();
    EXPECT_NEAR(attack->targetPos.y, 0.9f, 1e-4);

    // Spread stays within the inaccuracy on each axis.
    attack->inaccuracy = 0.5f;
    for (int i = 0; i < 50; ++i) {
        attack->shooting = false;
        attack->Fire();
        EXPECT_LE(std::abs(attack->targetPos.x), 0.5f);
        EXPECT_LE(std::abs(attack->targetPos.z), 0.5f);
    }
}

// A target box between the soldier and the player, on a layer, with the given receivers.
struct LayerCase {
    const char* name;
    int layer;
    bool player, falling, breakable, explosive, bodyPart, enemy;
    bool expectIndicator;  // a red one, from this shot
    bool expectImpact;
    bool expectHit = true;
};

TEST_F(Attack, WhatTheShotDamagesByLayer) {
    const LayerCase cases[] = {
        {"prop", 0, false, true, true, false, false, false, false, true},
        {"explosive prop", 0, false, false, false, true, false, false, false, true},
        {"player body", 11, true, false, false, false, false, false, true, false},
        {"enemy body part", 13, false, false, false, false, true, false, true, true},
        {"enemy damage", 13, false, false, false, false, false, true, false, true},
        {"lean proxy", 20, true, false, false, false, false, false, false, false},
        {"layer the enemy does not see", 5, true, false, false, false, false, true, false, false,
         false},
    };
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(c.name);
        sl::SceneObject& target = engine.createObject(c.name);
        target.transform().setPosition({0, 1.6f, 5});
        target.addComponent<sl::BoxCollider>(sl::Vec3{2, 2, 0.5f});
        target.setLayer(c.layer);
        auto* character = c.player ? &target.addComponent<sl::PlayerCharacter>() : nullptr;
        auto* falling = c.falling ? &target.addComponent<sl::FallingObject>() : nullptr;
        auto* breakable = c.breakable ? &target.addComponent<sl::BreakableObject>() : nullptr;
        auto* explosive = c.explosive ? &target.addComponent<sl::ExplosiveObject>() : nullptr;
        sl::EnemyDamage* owner = nullptr;
        if (c.bodyPart || c.enemy) {
            sl::SceneObject& other = engine.createObject("Other");
            owner = &other.addComponent<sl::EnemyDamage>();
            owner->hitPoints = 1000;
        }
        if (c.enemy) owner = &target.addComponent<sl::EnemyDamage>(), owner->hitPoints = 1000;
        if (c.bodyPart) {
            auto& part = target.addComponent<sl::BodyPartDamage>();
            part.owner = owner;
        }
        if (breakable) breakable->hitPoints = 1000;
        if (explosive) explosive->hitPoints = 1000;
        engine.frame(kFrame);

        auto* indicator = sl::DamageIndicator::current();
        ASSERT_NE(indicator, nullptr);
        runFor(2.0);  // earlier indicators fade out
        auto& effects = engine.service<sl::Effects>();
        std::size_t impacts =
            effects.count(sl::Effects::Kind::Impact) + effects.count(sl::Effects::Kind::Blood);
        attack->inaccuracy = 0;
        holdStill({0, 1.6f, 3});  // short of the player, past the target
        attack->shooting = false;
        attack->Fire();
        ASSERT_EQ(attack->hitObject, c.expectHit);
        EXPECT_GE(attack->damageAmt, attack->damage);
        EXPECT_LE(attack->damageAmt, 2 * attack->damage);
        if (character) {
            EXPECT_EQ(character->hitPoints < 100, c.layer == 11 || c.layer == 20);
        }
        if (falling) {
            EXPECT_TRUE(falling->fallen());
        }
        if (breakable) {
            EXPECT_LT(breakable->hitPoints, 1000);
        }
        if (explosive) {
            EXPECT_LT(explosive->hitPoints, 1000);
        }
        if (owner) {
            EXPECT_EQ(owner->hitPoints < 1000, c.layer == 13 && c.expectHit);
        }
        // The player's own pain feedback points at the shooter too; this shot's request is
        // the red one.
        bool red = false;
        for (const auto& i : indicator->indicators())
            red |= i.colour == sl::Color(1, 0, 0, 1);
        EXPECT_EQ(red, c.expectIndicator);
        std::size_t after =
            effects.count(sl::Effects::Kind::Impact) + effects.count(sl::Effects::Kind::Blood);
        EXPECT_EQ(after > impacts, c.expectImpact);
        engine.destroy(target);
        engine.frame(kFrame);
    }
}

TEST_F(Attack, ABurstOfThreeIsThreeShotsAtLeastTheFireRateApart) {
    std::vector<double> shotTimes;
    int lastBullets = attack->GetBulletsLeft();
    for (int frame = 0; frame < 600 && shotTimes.size() < 10; ++frame) {
        engine.frame(kFrame);
        if (attack->GetBulletsLeft() < lastBullets) shotTimes.push_back(engine.clock().time);
        lastBullets = attack->GetBulletsLeft();
        if (!shotTimes.empty() && engine.clock().time > shotTimes.front() + 1.5) break;
    }
    ASSERT_EQ(shotTimes.size(), 3u);
    for (std::size_t i = 1; i < shotTimes.size(); ++i) {
        EXPECT_GE(shotTimes[i] - shotTimes[i - 1], attack->fireRate - 1e-6);
    }
}

TEST_F(Attack, ReloadsFromTheReserve) {
    struct Case {
        int reserve, magazineAfter, reserveAfter;
    };
    for (Case c : {Case{150, 50, 100}, Case{30, 30, 0}, Case{0, 0, 0}}) {
        holdStill({0, 1.6f, 0});
        attack->ammo = c.reserve;
        attack->bulletsLeft = 1;
        attack->reloading = false;
        attack->shooting = false;
        attack->Fire();
        EXPECT_EQ(attack->GetBulletsLeft(), 0);
        EXPECT_EQ(attack->reloading, c.reserve > 0);
        runFor(attack->reloadTime + 0.05);
        EXPECT_FALSE(attack->reloading);
        EXPECT_EQ(attack->GetBulletsLeft(), c.magazineAfter);
        EXPECT_EQ(attack->ammo, c.reserveAfter);
    }
    // An empty magazine with nothing in reserve: silent from then on.
    attack->shooting = false;
    attack->Fire();
    EXPECT_EQ(attack->GetBulletsLeft(), 0);
}

TEST_F(Attack, WithDefaultsAnEnemyFallsSilentAfterFourMagazines) {
    holdStill({0, 1.6f, 0});
    int shots = 0;
    for (int i = 0; i < 400; ++i) {
        int before = attack->GetBulletsLeft();
        attack->shooting = false;
        attack->Fire();
        shots += before - attack->GetBulletsLeft();
        if (attack->reloading) runFor(attack->reloadTime + 0.05);
    }
    EXPECT_EQ(shots, 200);
}

}  // namespace
}  // namespace game::test
