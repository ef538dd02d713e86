#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sl {

// A camera: the renderer draws through the active camera tagged "MainCamera".
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.05f;
    float farClip = 500.0f;
    Color skyTop = Color::hex(0x5d8fc9);
    Color skyHorizon = Color::hex(0xc8d8e4);
    Color fogColor = Color::hex(0xc8d8e4);
    float fogStart = 40.0f;
    float fogEnd = 160.0f;
    float aspect = 16.0f / 9.0f;  // set by the window every frame

    // The world ray through a viewport point (0,0 bottom left .. 1,1 top right).
    void viewportRay(Vec2 viewportPoint, Vec3& origin, Vec3& direction) const;
};

}  // namespace sl
