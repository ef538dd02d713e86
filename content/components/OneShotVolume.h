#pragma once

#include "platform/core/component.h"

namespace sl::content {

// On a spawn volume after its Spawn: the volume hides itself once the player has walked in,
// so a fight that sways back and forth over it does not call up its squad again.
class OneShotVolume : public Component {
protected:
    void triggerEnter(SceneObject& other) override;
};

}  // namespace sl::content
