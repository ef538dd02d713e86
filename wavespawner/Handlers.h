#pragma once

namespace sl {
class HandlerTable;
}

namespace game {

// The handlers of the trigger-driven waves' components, one block of rows per class.
void addWaveHandlers(sl::HandlerTable& table);

}  // namespace game
