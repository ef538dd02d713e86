#pragma once

#include "platform/core/camera.h"
#include "platform/core/engine.h"

namespace game {

// Tells the player when the view centre is on a body: "crosshair" over an object tagged
// "Flesh", "crosshairout" over anything else, and no change when the ray meets nothing.
class CrosssHairTransform : public sl::Component {
public:
    static constexpr float kRange = 1000.0f;

    sl::Ref<sl::Camera> cam;

protected:
    void firstFrame() override;
    void frameTick() override;
};

}  // namespace game
