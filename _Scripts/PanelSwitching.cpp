#include "_Scripts/PanelSwitching.h"

#include "platform/core/log.h"
#include "platform/media/animation_player.h"

namespace game {

void PanelSwitching::Swape(sl::Ref<sl::SceneObject> panel) {
    startRoutine(SwitchPanel(panel), "SwitchPanel");
}

sl::Routine PanelSwitching::SwitchPanel(sl::Ref<sl::SceneObject> panel) {
    // Let the press that asked for the switch finish its frame first.
    co_await sl::wait(0);
    if (!panel) {
        sl::Log::error("PanelSwitching: the panel to close is gone");
        co_return;
    }
    if (auto* animation = panel->getComponentInChildren<sl::AnimationPlayer>()) {
        animation->play(kExitClip);
    } else {
        // Without its exit clip the panel still has to close, or the screen stays covered.
        sl::Log::error("PanelSwitching: " + panel->path() + " has no animation player for \"" +
                       kExitClip + "\"");
    }
    co_await sl::wait(kExitTime);
    if (panel) panel->setActive(false);
}

}  // namespace game
