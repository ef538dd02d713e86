/*
 * Passes a wave to WaveManager_New when an object tagged Player enters the volume.
 */
#include "wavespawner/TriggerScript.h"

#include "platform/core/log.h"
#include "wavespawner/WaveManager_New.h"

namespace game {

void TriggerScript::triggerEnter(sl::SceneObject& other) {
    if (!other.compareTag("Player")) return;
    auto* manager = engine().findComponent<WaveManager_New>();
    WaveManager_New* holder = WaveManager_New::instance.get();
    if (!manager || !holder) {
        sl::Log::error("TriggerScript: no wave manager in the scene");
        return;
    }
    // Spawning runs as the manager's routine, on copies of both lists, not on this object.
    manager->PlayerHitTheTrigger(EnemySpwnPoints, holder->Enemys);
    object().setActive(false);
}

}  // namespace game
