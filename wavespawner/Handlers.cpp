/*
 * Adds the wave components to the handler table by name; WaveManager_New also gets a row for its
 * EnableTrigger.
 */
#include "wavespawner/Handlers.h"

#include "platform/ui/handler_table.h"
#include "wavespawner/TriggerScript.h"
#include "wavespawner/WaveManager_New.h"

namespace game {

void addWaveHandlers(sl::HandlerTable& table) {
    table.add<TriggerScript>("TriggerScript");
    table.add<WaveManager_New>("WaveManager_New").on(SL_HANDLER(WaveManager_New, EnableTrigger));
}

}  // namespace game
