#include "content/components/Turntable.h"

#include "platform/core/clock.h"
#include "platform/core/object.h"

namespace sl::content {

void Turntable::frameTick() {
    // Real time: the showcase keeps turning whatever the time scale was left at.
    transform().rotateWorld(Vec3::up(), degreesPerSecond * Time::unscaledDeltaTime());
}

}  // namespace sl::content
