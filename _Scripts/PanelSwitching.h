#pragma once

#include "platform/core/engine.h"

namespace game {

// Closes a panel with its exit animation: the panel plays "exit" and is hidden once the clip
// has had time to run.
class PanelSwitching : public sl::Component {
public:
    static constexpr float kExitTime = 0.3f;
    static constexpr const char* kExitClip = "exit";

    void Swape(sl::Ref<sl::SceneObject> panel);

private:
    sl::Routine SwitchPanel(sl::Ref<sl::SceneObject> panel);
};

}  // namespace game
