#pragma once

namespace sl {
class HandlerTable;
}

namespace game {

// The handlers of the enemy's own components, called by the kit's events.
void addEnemyHandlers(sl::HandlerTable& table);

}  // namespace game
