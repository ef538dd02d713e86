/*
 * Fills the kit's hook slots with lambdas that capture nothing. Those that need the gameplay
 * controller look it up on each call, so they can be installed before it exists and skip it when
 * there is none.
 */
#include "_Scripts/KitHooks.h"

#include "_Scripts/DisappearEnemy.h"
#include "_Scripts/GameManager.h"
#include "_Scripts/StoreKeys.h"
#include "platform/kit/hooks.h"
#include "platform/store/store.h"

namespace game {

void installKitHooks() {
    sl::KitHooks& hooks = sl::kitHooks();
    hooks.playerHurt = [] {
        if (GameManager::instance) GameManager::instance->Damage_Health_vibrate();
    };
    hooks.playerFatal = [] {
        if (GameManager::instance) GameManager::instance->TriggerFailure();
    };
    hooks.headShot = [](sl::SceneObject&) {
        if (GameManager::instance && GameManager::instance->HeadShotIcon) {
            GameManager::instance->HeadShotIcon->setActive(true);
        }
        // Outside the icon check, so head shots count even without a controller or icon.
        sl::Store::current().addInt(keys::HeadShot, 1);
    };
    hooks.playerHitEnemy = [](sl::SceneObject& enemy) {
        // Enemies without a DisappearEnemy are passed over.
        if (auto* bookkeeping = enemy.getComponent<DisappearEnemy>()) bookkeeping->OnDamageGive();
    };
}

}  // namespace game
