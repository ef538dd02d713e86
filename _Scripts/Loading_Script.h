#pragma once

#include "platform/core/engine.h"

namespace game {

// Button handlers of a loading screen: start the gameplay scene after a short delay, or quit.
class Loading_Script : public sl::Component {
public:
    static constexpr float kDelay = 2.0f;
    static constexpr int kGameplayScene = 1;

    Loading_Script();

    void LoadScene();
    void Quit();

private:
    sl::Routine LoadLevel();
};

}  // namespace game
