#pragma once

#include "platform/core/engine.h"
#include "platform/ui/slider.h"

namespace game {

// The orbit camera's tuning.
struct CameraOrbitSettings {
    float distance = 10;  // requested; the slider overwrites it every frame
    float horizontalSpeed = 5;
    float verticalSpeed = 2.5f;
    float minVerticalAngle = -20;
    float maxVerticalAngle = 80;
    float minDistance = 5;
    float maxDistance = 50;
    float orbitDamping = 4;
    float distanceDamping = 4;
};

// The showcase camera: circles a target as the player drags, at the distance the slider asks
// for, easing towards both.
class CamerOrbit : public sl::Component {
public:
    sl::Transform* m_transform = nullptr;
    sl::Ref<sl::SceneObject> target;  // nothing to orbit: the camera stays put
    sl::Ref<sl::Slider> _slider;
    CameraOrbitSettings orbitSettings;

    float m_orbitX = 0;  // yaw, degrees, unbounded
    float m_orbitY = 0;  // pitch, degrees, within the vertical limits
    float m_orbitDistance = 0;

protected:
    void enabled() override;
    void frameTick() override;

private:
    void turn();
    void reach(float dt);
    void place(float dt);
};

}  // namespace game
