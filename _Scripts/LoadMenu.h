#pragma once

#include "platform/core/engine.h"

namespace game {

// The splash of the start scene: opens the weapon-selection screen after a short pause.
class LoadMenu : public sl::Component {
public:
    static constexpr float kSplashTime = 3.0f;
    static constexpr const char* kMenuScene = "WeaponSelect";

    LoadMenu();

protected:
    void firstFrame() override;

private:
    sl::Routine OnLoadMenu();
};

}  // namespace game
