/*
 * Binds NPCAttack's Fire into the handler table under the component's name.
 */
#include "enemy/Handlers.h"

#include "enemy/NPCAttack.h"
#include "platform/ui/handler_table.h"

namespace game {

void addEnemyHandlers(sl::HandlerTable& table) {
    table.add<NPCAttack>("NPCAttack").on(SL_HANDLER(NPCAttack, Fire));
}

}  // namespace game
