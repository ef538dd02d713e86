#pragma once

namespace sl {
class HandlerTable;
}

namespace game {

// The handlers of the components in _Scripts/ that buttons, sliders and events may call, one
// block of rows per class; a class with no handler still has its row, so the console knows it.
void addScriptHandlers(sl::HandlerTable& table);

}  // namespace game
