/*
 * Passes the object's position to the supplied drawing callback; null draws nothing.
 */
#include "_Scripts/DrawGizmos.h"

namespace game {

void DrawGizmos::OnDrawGizmos(void (*drawSphere)(sl::Vec3, float, sl::Color)) const {
    if (drawSphere) drawSphere(transform().position(), kRadius, kColor);
}

}  // namespace game
