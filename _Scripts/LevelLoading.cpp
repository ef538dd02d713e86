#include "_Scripts/LevelLoading.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/core/log.h"

namespace game {

float LevelLoading::barFill(float progress) {
    if (std::isnan(progress)) return 0;
    return std::clamp(progress / kLoadedProgress, 0.0f, 1.0f);
}

std::string LevelLoading::progressLabel(float progress) {
    // Seven significant digits in general form, as the loading screens have always shown it.
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.7g", static_cast<double>(barFill(progress) * 100.0f));
    return std::string(digits) + "%";
}

void LevelLoading::firstFrame() {
    LoadLevel(kGameplayScene);
}

void LevelLoading::LoadLevel(int sceneIndex) {
    startRoutine(LoadAsynchronously(sceneIndex), "LoadAsynchronously");
}

sl::Routine LevelLoading::LoadAsynchronously(int sceneIndex) {
    // The Play button that showed this screen has started the load already: follow that one
    // instead of starting the scene over.
    std::shared_ptr<sl::SceneLoad> operation = engine().pendingLoad();
    if (!operation || operation->buildIndex() != sceneIndex) {
        operation = engine().loadScene(sceneIndex);
    }
    if (!operation) {
        // The loader has logged the unknown scene; without a load there is nothing to show.
        sl::Log::error("LevelLoading: nothing to load for scene " + std::to_string(sceneIndex));
        co_return;
    }
    if (loadingScreen) loadingScreen->setActive(true);
    while (!operation->isDone()) {
        const float progress = operation->progress();
        if (slider) slider->setValue(barFill(progress));
        if (progressText) progressText->text = progressLabel(progress);
        sl::Log::debug("loading progress " + std::to_string(progress));
        co_await sl::nextFrame();
    }
}

}  // namespace game
