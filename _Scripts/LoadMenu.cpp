#include "_Scripts/LoadMenu.h"

namespace game {

LoadMenu::LoadMenu() {
    registerRoutine("OnLoadMenu", [this] { return OnLoadMenu(); });
}

void LoadMenu::firstFrame() {
    // A paused gameplay scene may have left the clock stopped; the splash wait is scaled.
    sl::Time::setTimeScale(1);
    startRoutine("OnLoadMenu");
}

sl::Routine LoadMenu::OnLoadMenu() {
    co_await sl::wait(kSplashTime);
    engine().loadScene(kMenuScene);
}

}  // namespace game
