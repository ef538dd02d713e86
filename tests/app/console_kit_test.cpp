// The console's shooter-kit commands against a small scene: a player with a rifle in hand,
// soldiers and a zombie from the kit's templates, trigger volumes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/console.h"
#include "platform/core/application.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/kit/enemies/body_part_damage.h"
#include "platform/kit/enemies/enemy_ai.h"
#include "platform/kit/enemies/enemy_damage.h"
#include "platform/kit/hooks.h"
#include "platform/kit/layers.h"
#include "platform/kit/player/player_character.h"
#include "platform/kit/player/player_movement.h"
#include "platform/kit/testing/test_arena.h"
#include "platform/kit/weapons/weapon_behaviour.h"
#include "platform/kit/weapons/weapon_effects.h"
#include "platform/physics/physics.h"
#include "platform/store/store.h"
#include "tests/support/frames.h"

namespace sl::app {
namespace {

using sl::test::kFrame;

// What a trigger volume hears.
class TriggerRecorder : public Component {
public:
    std::vector<std::string> reports;

protected:
    void triggerEnter(SceneObject& other) override { reports.push_back("enter " + other.name()); }
    void triggerExit(SceneObject& other) override { reports.push_back("exit " + other.name()); }
};

void buildPlayer(Scene& scene) {
    SceneObject& player = scene.createObject("Player");
    player.setTag("Player");
    player.setLayer(kPlayerLayer);
    player.addComponent<PlayerCharacter>();
    // 1.8 tall and centred 0.9 up, the capsule stands on the object's origin, so the player's
    // position is that of the feet.
    player.addComponent<CapsuleCollider>(0.35f, 1.8f, Vec3{0, 0.9f, 0});
    player.addComponent<PlayerMovement>();
    SceneObject& camera = player.createChild("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setLocalPosition({0, 1.65f, 0});
    camera.addComponent<Camera>();
    SceneObject& rack = camera.createChild("Weapons");
    rack.addComponent<WeaponEffects>();
    player.getComponent<PlayerCharacter>()->weaponObject = &rack;
    auto& rifle = rack.createChild("Rifle").addComponent<WeaponBehaviour>();
    // The hit command takes its default damage from a weapon that is in hand; clearing this flag
    // makes DAMAGE compulsory.
    rifle.haveWeapon = true;
    // The expected hit points below are built on this 20: a head hit costs four times as much, 80,
    // a torso hit 20 and a limb hit half.
    rifle.damage = 20;
    // No spread and no draw time, so that a shot goes straight along the camera's view and can be
    // fired two frames after the scene loads.
    rifle.spread = 0;
    rifle.drawTime = 0;
}

void buildVolumes(Scene& scene) {
    SceneObject& door = scene.createObject("Door");
    // Ten units from the player's start at the origin, so the volume is out of the body's reach
    // and hears only what the trigger command reports.
    door.transform().setPosition({10, 0, 0});
    door.addComponent<BoxCollider>(Vec3{2, 2, 2}).isTrigger = true;
    door.addComponent<TriggerRecorder>();
    SceneObject& hidden = scene.createObject("Hidden Door");
    hidden.addComponent<BoxCollider>(Vec3{2, 2, 2}).isTrigger = true;
    hidden.setActive(false);
    SceneObject& wall = scene.createObject("Wall");
    wall.transform().setPosition({-10, 0, 0});
    wall.addComponent<BoxCollider>(Vec3{4, 3, 0.2f});
}

void buildField(Scene& scene) {
    buildPlayer(scene);
    buildVolumes(scene);
    const Quat facing = Quat::euler(0, 180, 0);
    scene.instantiate(arenaEnemyTemplate(false), {-3, 0, 10}, facing);
    // Created between the other two but hidden, so it takes no number until a test shows it.
    scene.instantiate(arenaEnemyTemplate(false), {0, 0, 30}, facing).setActive(false);
    scene.instantiate(arenaEnemyTemplate(true), {3, 0, 10}, facing);
}

class ConsoleKit : public ::testing::Test {
protected:
    ConsoleKit() {
        // The quit request is static and would otherwise carry over from an earlier test in the
        // same process.
        Application::resetQuit();
        engine.clock().fixedDeltaTime = kFrame;
        engine.scenes().add(0, "Field", buildField);
        engine.scenes().add(1, "Empty", [](Scene& s) { buildVolumes(s); });
        engine.loadSceneNow(0);
    }
    std::string ask(const std::string& line) { return console.run(line).text(); }
    // Finds an enemy by where buildField put it, independently of the console's numbers. Hidden
    // enemies are searched too, and the 0.01 tolerance allows for float rounding.
    EnemyDamage& enemyNear(Vec3 feet) {
        for (EnemyDamage* e : engine.findComponents<EnemyDamage>(true)) {
            if ((e->transform().position() - feet).length() < 0.01f) return *e;
        }
        throw std::runtime_error("no enemy there");
    }

    Engine engine;
    Console console{engine};
};

TEST_F(ConsoleKit, EnemyNumbersAreStableAndNeverReusedInAScene) {
    // Each line holds number, name, position and hit points. The hidden soldier lies between these
    // two in scene order and is left out, so the zombie is 2.
    EXPECT_EQ(ask("enemies"), "1 Soldier -3 0 10 100\n2 Zombie 3 0 10 120");
    EnemyDamage& soldier = enemyNear({-3, 0, 10});
    int deaths = 0;
    soldier.died.add([&] { ++deaths; });

    EXPECT_EQ(ask("kill 1"), "killed 1");
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(soldier.lastHitByPlayer());
    // A dead enemy leaves the list, but its number is not handed on: the next newcomer gets 3.
    EXPECT_EQ(ask("kill 1"), "error: no living enemy 1 (see enemies)");

    // The hidden one shows up when it is shown, in scene order with the next number; the
    // zombie keeps its number.
    enemyNear({0, 0, 30}).object().setActive(true);
    EXPECT_EQ(ask("enemies"), "3 Soldier 0 0 30 100\n2 Zombie 3 0 10 120");
    EXPECT_EQ(ask("kill all"), "killed 2");
    EXPECT_EQ(console.run("enemies").lines.size(), 0u);
    EXPECT_EQ(ask("kill all"), "killed 0");
    EXPECT_EQ(ask("kill one"), "error: ID must be a whole number, not \"one\"");

    // A new scene numbers from 1 again.
    engine.loadSceneNow(0);
    EXPECT_EQ(ask("enemies"), "1 Soldier -3 0 10 100\n2 Zombie 3 0 10 120");
}

struct HitCase {
    const char* line;
    float hitPointsBefore;
    std::string answer;
    std::vector<std::string> calls;  // hooks and death, in order
};

// `hit` is the rifle's hit routine: the part's multiplier, the player's hit reported with
// the enemy, then a head shot for every head hit on a living enemy, the killing one too.
TEST_F(ConsoleKit, HitIsAShotOfThePlayersWeapon) {
    // With the rifle's 20, a head hit takes 20 x 4 = 80 and leaves 20; a limb hit of 10 takes 5
    // and leaves 95. In the killing case 5 x 4 = 20 exceeds the 10 points left, and the death is
    // heard before the two hooks. Zero damage still counts as a hit, while a refused line calls
    // nothing.
    const std::vector<HitCase> cases = {
        {"hit 1 head", 100, "20", {"hit Soldier", "head Head"}},
        {"hit 1 torso", 100, "80", {"hit Soldier"}},
        {"hit 1 limb 10", 100, "95", {"hit Soldier"}},
        {"hit 1 head 5", 10, "dead", {"died", "hit Soldier", "head Head"}},
        {"hit 1 torso 0", 100, "100", {"hit Soldier"}},
        {"hit 1 arm", 100, "error: unknown body part \"arm\"*", {}},
        {"hit 1 head -5", 100, "error: DAMAGE must be 0 or more", {}},
        {"hit 1", 100, "error: missing arguments (usage: hit ID head|torso|limb [DAMAGE])", {}},
        {"hit 9 head", 100, "error: no living enemy 9 (see enemies)", {}},
    };
    for (const HitCase& c : cases) {
        // A fresh scene restores the soldier and its number 1, which the killing case would
        // otherwise take away from the rows after it.
        engine.loadSceneNow(0);
        EnemyDamage& soldier = enemyNear({-3, 0, 10});
        soldier.hitPoints = c.hitPointsBefore;
        std::vector<std::string> calls;
        // The hooks capture `calls`, which lives for one row, so they are set again in each round.
        kitHooks().playerHitEnemy = [&](SceneObject& o) { calls.push_back("hit " + o.name()); };
        kitHooks().headShot = [&](SceneObject& o) { calls.push_back("head " + o.name()); };
        soldier.died.add([&] { calls.push_back("died"); });

        std::string got = ask(c.line);
        // A trailing star compares only the text before it. back() needs a non-empty answer, which
        // each row has.
        if (c.answer.back() == '*') {
            EXPECT_EQ(got.substr(0, c.answer.size() - 1), c.answer.substr(0, c.answer.size() - 1))
                << c.line;
        } else {
            EXPECT_EQ(got, c.answer) << c.line;
        }
        EXPECT_EQ(calls, c.calls) << c.line;
    }
}

TEST_F(ConsoleKit, HitMatchesARealShotOfTheRifle) {
    EnemyDamage& shot = enemyNear({-3, 0, 10});
    EnemyDamage& hit = enemyNear({3, 0, 10});
    // The zombie starts with 120 points and the soldier with 100; equal starts let equal damage
    // show as equal remainders.
    hit.hitPoints = shot.hitPoints;
    int headShots = 0;
    kitHooks().headShot = [&](SceneObject&) { ++headShots; };
    engine.runFrames(2, kFrame);  // the colliders are in the physics world

    SceneObject& camera = *engine.find("/Player/Main Camera");
    // Aims from the eye camera at the head's own position, so that the shot meets the head.
    camera.transform().lookAt(shot.object().find("Model/Head")->transform().position());
    ASSERT_TRUE(
        engine.find("/Player/Main Camera/Weapons/Rifle")->getComponent<WeaponBehaviour>()->fire());
    // An assertion, since the comparison below means nothing unless the real shot was a head hit.
    ASSERT_EQ(headShots, 1) << "the rifle missed the head";

    // No enemies command came first: asking for number 2 is enough to number the scene.
    EXPECT_EQ(ask("hit 2 head"), "20");
    EXPECT_EQ(headShots, 2);
    EXPECT_FLOAT_EQ(hit.hitPoints, shot.hitPoints);
}

TEST_F(ConsoleKit, AnEnemyWithItsAIOffTakesNothing) {
    EnemyDamage& soldier = enemyNear({-3, 0, 10});
    soldier.object().getComponent<EnemyAI>()->setEnabled(false);
    // At four times 10 the hit would have left 60; the refusal leaves the full 100.
    EXPECT_EQ(ask("hit 1 head 10"),
              "error: the AI of enemy 1 is off: the weapon's shots do nothing to it");
    EXPECT_FLOAT_EQ(soldier.hitPoints, 100);
}

TEST_F(ConsoleKit, HitWithoutAWeaponInHandNeedsTheDamage) {
    engine.find("/Player/Main Camera/Weapons/Rifle")->getComponent<WeaponBehaviour>()->haveWeapon =
        false;
    EXPECT_EQ(ask("hit 1 torso"), "error: no weapon in the player's hands: give DAMAGE");
    EXPECT_EQ(ask("hit 1 torso 30"), "70");
}

TEST_F(ConsoleKit, PlayerCommands) {
    PlayerCharacter& player = *engine.findComponent<PlayerCharacter>();
    int hurt = 0;
    kitHooks().playerHurt = [&] { ++hurt; };
    EXPECT_EQ(ask("player hp"), "100");
    EXPECT_EQ(ask("player damage 30.5"), "69.5");
    EXPECT_EQ(hurt, 1);
    EXPECT_EQ(ask("player damage -1"), "error: AMOUNT must be 0 or more");
    EXPECT_EQ(ask("player pos"), "0 0 0");
    EXPECT_EQ(ask("player pos 1.5 2 -3"), "1.5 2 -3");
    // The answer alone could echo the arguments, so the transform is checked as well.
    EXPECT_EQ(player.transform().position(), (Vec3{1.5f, 2, -3}));
    EXPECT_EQ(ask("player pos 1 2"), "error: missing arguments (usage: player pos [X Y Z])");
    EXPECT_EQ(ask("player fly"),
              "error: unknown player command \"fly\" (usage: player hp | player damage AMOUNT | "
              "player pos [X Y Z])");
    EXPECT_EQ(ask("player hp 3"), "error: unexpected \"3\" (usage: player hp)");

    // The Empty scene has the same door but no player, so the missing player is what both refusals
    // name.
    engine.loadSceneNow(1);
    EXPECT_EQ(ask("player hp"), "error: no player in this scene");
    EXPECT_EQ(ask("trigger enter /Door"), "error: no player in this scene");
}

TEST_F(ConsoleKit, TriggerReportsThePlayersBodyToTheVolume) {
    auto& door = *engine.find("/Door")->getComponent<TriggerRecorder>();
    EXPECT_EQ(ask("trigger enter /Door"), "ok");
    EXPECT_EQ(ask("trigger exit /Door"), "ok");
    EXPECT_EQ(door.reports, (std::vector<std::string>{"enter Player", "exit Player"}));
    // The path is the rest of the line, so its blank needs no quotes.
    EXPECT_EQ(ask("trigger enter /Hidden Door"),
              "error: /Hidden Door is hidden: it gets no trigger reports");
    EXPECT_EQ(ask("trigger enter /Wall"), "error: /Wall has no trigger volume");
    EXPECT_EQ(ask("trigger open /Door"),
              "error: enter or exit, not \"open\" (usage: trigger enter|exit PATH)");
    EXPECT_EQ(ask("trigger enter /Nowhere"), "error: no object at /Nowhere");
}

}  // namespace
}  // namespace sl::app
