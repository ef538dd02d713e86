#include <gtest/gtest.h>

#include <functional>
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
#include "tests/support/frames.h"

namespace game::test {
namespace {

using sl::test::kFrame;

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
    void runFor(double seconds) { sl::test::runFor(engine, seconds); }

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

// What one shot did to two targets on its way: which of them took damage, whether the
// shooter showed on the indicator in red, whether an impact was left.
struct ShotRecord {
    bool nearTook = false;
    bool farTook = false;
    bool red = false;
    bool impact = false;
    bool operator==(const ShotRecord&) const = default;
};

// A box across the line of fire with the receivers its layer is built with: `took` tells
// whether it was damaged, `heal` makes it whole again.
struct Target {
    sl::SceneObject* object = nullptr;
    sl::SceneObject* owner = nullptr;  // the enemy a body part belongs to
    std::function<bool()> took = [] { return false; };
    std::function<void()> heal = [] {};
};

struct TwoTargets {
    const char* name;
    int nearLayer, farLayer;
};

class OneResolution : public Attack {
protected:
    Target place(int layer, float z) {
        sl::SceneObject& o = engine.createObject("Target");
        o.transform().setPosition({0, 1.6f, z});
        o.addComponent<sl::BoxCollider>(sl::Vec3{2, 2, 0.5f});
        o.setLayer(layer);
        Target t{&o};
        if (layer == 0) {
            auto* crate = &o.addComponent<sl::BreakableObject>();
            t.took = [crate] { return crate->hitPoints < 1000; };
            t.heal = [crate] { crate->hitPoints = 1000; };
        } else if (layer == 11 || layer == 20) {
            auto* character = &o.addComponent<sl::PlayerCharacter>();
            t.took = [character] { return character->hitPoints < 100; };
            t.heal = [character] { character->hitPoints = 100; };
        } else if (layer == 13) {
            t.owner = &engine.createObject("Owner");
            auto* owner = &t.owner->addComponent<sl::EnemyDamage>();
            o.addComponent<sl::BodyPartDamage>().owner = owner;
            t.took = [owner] { return owner->hitPoints < 1000; };
            t.heal = [owner] { owner->hitPoints = 1000; };
        }
        t.heal();
        return t;
    }

    // Lets earlier indicators fade, fires one straight shot through `fire` and records what
    // it did to the two targets.
    ShotRecord record(Target& nearer, Target& farther, const std::function<void()>& fire) {
        holdStill({0, 1.6f, 3});      // past both targets, short of the player
        attack->doneShooting = true;  // no burst goes on while the indicator fades
        runFor(2.0);
        nearer.heal();
        farther.heal();
        auto& effects = engine.service<sl::Effects>();
        auto impacts = [&] {
            return effects.count(sl::Effects::Kind::Impact) +
                   effects.count(sl::Effects::Kind::Blood);
        };
        const std::size_t before = impacts();
        fire();
        ShotRecord r{nearer.took(), farther.took(), false, impacts() > before};
        for (const auto& i : sl::DamageIndicator::current()->indicators())
            r.red |= i.colour == sl::Color(1, 0, 0, 1);
        return r;
    }
};

// The game's enemy weapon and the kit's stand-in, firing the same ray through the same two
// targets, take the same hit and do the same to it, whichever layers the ray crosses.
TEST_F(OneResolution, TheGameAndTheKitsWeaponTakeTheSameHitAndDoTheSame) {
    const TwoTargets cases[] = {
        {"prop, then the player", 0, 11},   {"player, then a prop", 11, 0},
        {"enemy, then the player", 13, 11}, {"lean proxy, then an enemy", 20, 13},
        {"prop, then an enemy", 0, 13},     {"unseen layer, then the player", 5, 11},
    };
    auto* gun = attack->object().getComponent<sl::SimpleEnemyGun>();
    gun->burstShots = 1;
    gun->randomShots = 0;
    gun->inaccuracy = 0;
    attack->inaccuracy = 0;
    auto fireGame = [&] {
        gun->setEnabled(false);
        attack->shooting = false;
        attack->Fire();
    };
    auto fireKit = [&] {
        gun->setEnabled(true);
        const int bullets = attack->bulletsLeft;
        attack->bulletsLeft = 0;  // the game's weapon sits this one out
        ai->attack.invoke();
        attack->bulletsLeft = bullets;
    };
    for (const TwoTargets& c : cases) {
        SCOPED_TRACE(c.name);
        Target nearer = place(c.nearLayer, 6.5f);
        Target farther = place(c.farLayer, 4.5f);
        const ShotRecord game = record(nearer, farther, fireGame);
        const ShotRecord kit = record(nearer, farther, fireKit);
        EXPECT_EQ(game, kit);
        // One hit counts, never both.
        EXPECT_NE(game.nearTook, game.farTook);
        for (const Target& t : {nearer, farther}) {
            engine.destroy(*t.object);
            if (t.owner) engine.destroy(*t.owner);
        }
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

// The muzzle flash shows for the first third of the pause after each shot of a burst, and is
// hidden the rest of the time, from the start and after the burst.
TEST_F(Attack, TheFlashShowsAfterEachShotOnly) {
    sl::SceneObject& flashObject = engine.createObject("Flash", &attack->object());
    auto& flash = flashObject.addComponent<sl::MeshRenderer>(sl::MeshRenderer::Shape::Sphere,
                                                             sl::Color::white());
    attack->muzzleFlash = &flash;
    engine.frame(kFrame);
    EXPECT_FALSE(flash.isEnabled()) << "shown before any shot";
    int shown = 0, lastBullets = attack->GetBulletsLeft();
    double lastShot = -1;
    for (int frame = 0; frame < 240; ++frame) {
        engine.frame(kFrame);
        if (attack->GetBulletsLeft() < lastBullets) lastShot = engine.clock().time;
        lastBullets = attack->GetBulletsLeft();
        const bool soon = lastShot >= 0 && engine.clock().time - lastShot < 0.25 * attack->fireRate;
        const bool late = lastShot < 0 || engine.clock().time - lastShot > 0.45 * attack->fireRate;
        if (soon) {
            EXPECT_TRUE(flash.isEnabled()) << "frame " << frame;
        }
        if (late) {
            EXPECT_FALSE(flash.isEnabled()) << "frame " << frame;
        }
        shown += flash.isEnabled();
    }
    EXPECT_GT(shown, 0);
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
