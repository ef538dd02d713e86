/*
 * Handles an enemy's death once: OnDie updates the stored counters, starts the delayed removal,
 * pays the reward and switches off the marker. `once` starts true and is cleared at the end, so a
 * repeated death event changes nothing.
 */
#include "_Scripts/DisappearEnemy.h"

#include "_Scripts/GameManager.h"
#include "_Scripts/RoutineNames.h"
#include "_Scripts/Score.h"
#include "_Scripts/StoreKeys.h"
#include "platform/kit/hud/damage_indicator.h"
#include "platform/kit/hud/world_marker.h"
#include "platform/store/store.h"

namespace game {

DisappearEnemy::DisappearEnemy() {
    // OnDie starts the removal by this name, so it must be registered beforehand.
    registerRoutine(routines::destroy, [this] { return destroy(); });
}

void DisappearEnemy::OnDie() {
    if (!once) return;
    sl::Store& store = sl::Store::current();
    store.addInt(keys::Kills, 1);
    store.addInt(keys::Present_NPCs, -1);
    startRoutine(routines::destroy);
    // A kill in a scene without a gameplay controller still pays.
    if (GameManager::instance) {
        // AddScore pays the same kill reward and also plays the score effect.
        GameManager::instance->AddScore();
    } else {
        Score::Pay(GameManager::kKillReward);
    }
    if (auto* marker = object().getComponentInChildren<sl::WorldMarker>()) {
        marker->setEnabled(false);
    }
    once = false;
}

sl::Routine DisappearEnemy::destroy() {
    co_await sl::wait(kBodyLifetime);
    engine().destroy(object());
}

void DisappearEnemy::OnDamageGive() {
    sl::DamageIndicator::showHitFrom(object());
}

}  // namespace game
