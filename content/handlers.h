#pragma once

#include "platform/ui/handler_table.h"

namespace sl::content {

// Every handler of the game's components, built once: what the console's `call` reaches and
// what the scenes' bindings are held to. One line per folder of components.
const HandlerTable& handlers();

}  // namespace sl::content
