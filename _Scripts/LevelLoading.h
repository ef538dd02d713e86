#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace game {

// A loading screen with a progress bar: loads the gameplay scene as soon as it starts, or the
// scene a button asks for.
class LevelLoading : public sl::Component {
public:
    static constexpr int kGameplayScene = 1;
    // The loader's progress stops here until the new scene takes over.
    static constexpr float kLoadedProgress = 0.9f;

    sl::Ref<sl::SceneObject> loadingScreen;
    sl::Ref<sl::Slider> slider;
    sl::Ref<sl::Text> progressText;

    void LoadLevel(int sceneIndex);

    // The bar's fill for a loader progress: the end of loading reads as full.
    static float barFill(float progress);
    // The percentage line for a loader progress: "50%", "55.55556%", "100%".
    static std::string progressLabel(float progress);

protected:
    void firstFrame() override;

private:
    sl::Routine LoadAsynchronously(int sceneIndex);
};

}  // namespace game
