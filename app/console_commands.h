#pragma once

#include <string>
#include <string_view>

#include "platform/store/store.h"

namespace sl {
class SceneObject;
}

namespace sl::app {

class Console;

// The console's command groups, added in the order `help` lists them.
void addHelpCommand(Console& console);
void addStoreCommands(Console& console);
void addSceneCommands(Console& console);
void addWidgetCommands(Console& console);
void addFrameCommands(Console& console);
void addKitCommands(Console& console);
void addComponentCommands(Console& console);
void addMiscCommands(Console& console);

// The object at `path` ("/Canvas/HUD/NPCLeft"); a ConsoleError when there is none.
SceneObject& objectAt(const Console& console, std::string_view path);
// "int", "float", "string": a stored value's type as the console and recordings write it.
const char* typeName(Store::Type type);
// "ok": the answer of a command that has nothing else to say.
inline constexpr const char* kOk = "ok";

}  // namespace sl::app
