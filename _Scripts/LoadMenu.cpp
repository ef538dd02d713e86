#include "_Scripts/LoadMenu.h"

#include "_Scripts/RoutineNames.h"

namespace game {

LoadMenu::LoadMenu() {
    registerRoutine(routines::OnLoadMenu, [this] { return OnLoadMenu(); });
}

void LoadMenu::firstFrame() {
    // A paused gameplay scene may have left the clock stopped; the splash wait is scaled.
    sl::Time::setTimeScale(1);
    startRoutine(routines::OnLoadMenu);
}

sl::Routine LoadMenu::OnLoadMenu() {
    co_await sl::wait(kSplashTime);
    engine().loadScene(kMenuScene);
}

}  // namespace game
