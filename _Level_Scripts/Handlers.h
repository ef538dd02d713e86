#pragma once

namespace sl {
class HandlerTable;
}

namespace game {

// The handlers of the mission director, the missions and their objectives, one block of rows
// per class (the shared bases too, so `call` reaches a mission through them).
void addLevelScriptHandlers(sl::HandlerTable& table);

}  // namespace game
