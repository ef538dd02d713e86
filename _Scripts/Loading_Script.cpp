#include "_Scripts/Loading_Script.h"

#include "_Scripts/RoutineNames.h"
#include "platform/core/application.h"

namespace game {

Loading_Script::Loading_Script() {
    registerRoutine(routines::LoadLevel, [this] { return LoadLevel(); });
}

void Loading_Script::LoadScene() {
    startRoutine(routines::LoadLevel);
}

void Loading_Script::Quit() {
    sl::Application::quit();
}

sl::Routine Loading_Script::LoadLevel() {
    // Scaled on purpose: the clock is left as it is, so the delay stands still while paused.
    co_await sl::wait(kDelay);
    engine().loadScene(kGameplayScene);
}

}  // namespace game
