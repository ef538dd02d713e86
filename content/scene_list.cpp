/*
 * Fills the engine's scene list by pairing each build index and name with the function that builds
 * that scene, adds the enemy templates to the same engine, and separately forwards the start-up
 * wiring to the kit hooks.
 */
#include "content/scene_list.h"

#include "_Scripts/KitHooks.h"
#include "content/enemies.h"
#include "content/scenes/gameplay_scene.h"
#include "content/scenes/start_scene.h"
#include "content/scenes/weapon_select_scene.h"
#include "platform/core/engine.h"

namespace sl::content {

void registerScenes(Engine& engine) {
    SceneList& scenes = engine.scenes();
    scenes.add(kStartBuildIndex, kStartSceneName, buildStartScene);
    scenes.add(kGameplayBuildIndex, kGameplaySceneName, buildGameplayScene);
    scenes.add(kWeaponSelectBuildIndex, kWeaponSelectSceneName, buildWeaponSelectScene);
    registerEnemyTemplates(engine.templates());
}

void installGame() {
    game::installKitHooks();
}

}  // namespace sl::content
