#pragma once

#include <string>

#include "platform/core/engine.h"

namespace game {

// Shows a locked or an unlocked look for two environments, each from an int flag in the
// progress store whose key the scene names.
class EnvLocking : public sl::Component {
public:
    std::string setStringValue1;
    std::string setStringValue2;
    sl::Ref<sl::SceneObject> JungleLocked;
    sl::Ref<sl::SceneObject> JungleUnlocked;
    sl::Ref<sl::SceneObject> MountLocked;
    sl::Ref<sl::SceneObject> MountUnlocked;

protected:
    void frameTick() override;
};

}  // namespace game
