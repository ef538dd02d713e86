/*
 * Common ground for the kit tests: an engine, helpers that place solid blocks and enemies, a
 * ready-made player with a gun, and a call that advances time. A test builds its scene, aims and
 * fires through Shooter, runs frames and reads the components. The engine owns the objects, so the
 * references and pointers handed out are good only as long as it keeps them.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/kit/enemies/body_part_damage.h"
#include "platform/kit/enemies/enemy_ai.h"
#include "platform/kit/enemies/enemy_damage.h"
#include "platform/kit/hooks.h"
#include "platform/kit/layers.h"
#include "platform/kit/player/player_character.h"
#include "platform/kit/player/player_input.h"
#include "platform/kit/player/player_movement.h"
#include "platform/kit/testing/test_arena.h"
#include "platform/kit/weapons/weapon_behaviour.h"
#include "platform/kit/weapons/weapon_effects.h"
#include "platform/physics/physics.h"
#include "tests/support/frames.h"

namespace sl::test {

// A live scene in a fresh engine, which starts with no kit hooks.
class KitScene : public ::testing::Test {
protected:
    // The fixed step is as long as the frames that frames() runs, so one count of frames measures
    // both.
    KitScene() { engine.clock().fixedDeltaTime = kFrame; }

    SceneObject& block(const std::string& name, Vec3 centre, Vec3 size) {
        SceneObject& o = engine.createObject(name);
        o.setLayer(kPropLayer);
        o.transform().setPosition(centre);
        o.addComponent<BoxCollider>(size);
        return o;
    }
    // The ground, its top at y = 0.
    SceneObject& floor(float size = 30) { return block("Floor", {0, -0.5f, 0}, {size, 1, size}); }
    // Turned half round, the enemy faces -z, towards a shooter at the origin looking along +z.
    SceneObject& enemy(Vec3 feet, bool zombie = false) {
        return engine.instantiate(arenaEnemyTemplate(zombie), feet, Quat::euler(0, 180, 0));
    }
    // The name must be that of a child of Model that carries a BodyPartDamage, since neither
    // lookup is checked for null.
    static BodyPartDamage& part(SceneObject& enemy, const char* name) {
        return *enemy.find(std::string("Model/") + name)->getComponent<BodyPartDamage>();
    }

    // A player (body on the player layer) whose main camera sits at `eye`, holding one gun
    // that shoots straight: no spread, one pellet.
    struct Shooter {
        SceneObject* player;
        PlayerCharacter* character;
        SceneObject* camera;
        WeaponBehaviour* gun;
        // Only the camera turns, and the gun with it as its descendant; the player's body keeps
        // its heading.
        void aimAt(Vec3 point) const { camera->transform().lookAt(point); }
    };
    Shooter shooter(Vec3 eye) {
        SceneObject& player = engine.createObject("Player");
        player.setTag("Player");
        player.setLayer(kPlayerLayer);
        // An eye at y = 1.65 puts the feet at y = 0, the top of the floor.
        player.transform().setPosition(eye - Vec3{0, 1.65f, 0});
        auto& character = player.addComponent<PlayerCharacter>();
        player.addComponent<CapsuleCollider>(0.35f, 1.8f, Vec3{0, 0.9f, 0});
        SceneObject& camera = player.createChild("Main Camera");
        camera.setTag("MainCamera");
        camera.transform().setPosition(eye);
        camera.addComponent<Camera>();
        SceneObject& rack = camera.createChild("Weapons");
        rack.addComponent<WeaponEffects>();
        character.weaponObject = &rack;
        auto& gun = rack.createChild("Gun").addComponent<WeaponBehaviour>();
        gun.haveWeapon = true;
        gun.spread = 0;
        // With no draw time a test can fire before it has run a frame.
        gun.drawTime = 0;
        return {&player, &character, &camera, &gun};
    }

    void frames(int count) { engine.runFrames(count, kFrame); }

    Engine engine;
};

}  // namespace sl::test
