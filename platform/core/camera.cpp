/*
 * Casts a world ray from the camera through a viewport point, using a view plane one unit ahead.
 */
#include "platform/core/camera.h"

#include <cmath>

#include "platform/core/object.h"

namespace sl {

void Camera::viewportRay(Vec2 p, Vec3& origin, Vec3& direction) const {
    const Transform& t = object().transform();
    float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad);
    float x = (p.x * 2.0f - 1.0f) * tanHalf * aspect;
    // 0 maps to -tanHalf, 0.5 to 0 and 1 to +tanHalf.
    float y = (p.y * 2.0f - 1.0f) * tanHalf;
    origin = t.position();
    direction = t.transformDirection(Vec3{x, y, 1.0f}).normalized();
}

}  // namespace sl
