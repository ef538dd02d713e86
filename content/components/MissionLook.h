#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace sl {
class Camera;
class Light;
}  // namespace sl

namespace sl::content {

// On a mission object: the mission's time of day. When the mission is shown it sets the
// scene's one sun (colour, strength, direction, ambient) and the main camera's sky and fog,
// so each mission reads as its own place and hour.
class MissionLook : public Component {
public:
    Ref<Light> sun;
    Ref<Camera> camera;

    Color sunColour = Color::white();
    float sunIntensity = 1.0f;
    Vec3 sunAngles{50, -30, 0};  // Euler degrees: the sun shines along its forward axis
    Color ambient = Color::hex(0x6b7580);
    Color skyTop = Color::hex(0x5d8fc9);
    Color skyHorizon = Color::hex(0xc8d8e4);
    Color fogColour = Color::hex(0xc8d8e4);
    float fogStart = 40.0f;
    float fogEnd = 160.0f;

protected:
    void enabled() override;
};

}  // namespace sl::content
