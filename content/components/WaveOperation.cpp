#include "content/components/WaveOperation.h"

#include "_Scripts/GameManager.h"
#include "_Scripts/StoreKeys.h"
#include "platform/store/store.h"
#include "wavespawner/WaveManager_New.h"

namespace sl::content {

void WaveOperation::firstFrame() {
    if (!waves) return;
    const bool zombie = Store::current().getInt(game::keys::Zombie_Selected) == 1;
    waves->Enemys = zombie ? zombies : soldiers;
}

void WaveOperation::frameTick() {
    if (completed || !waves || !waves->allWavesReleased()) return;
    // Every death counts as a kill, and only the waves' enemies live on this map.
    if (Store::current().getInt(game::keys::Kills) < waves->spawned) return;
    game::GameManager* manager = game::GameManager::instance.get();
    if (!manager) return;
    completed = true;
    manager->Game_Complete();
}

}  // namespace sl::content
