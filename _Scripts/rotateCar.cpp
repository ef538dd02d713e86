#include "_Scripts/rotateCar.h"

#include "platform/media/input.h"

namespace game {

void rotateCar::frameTick() {
    const float drag = sl::Input::axis("Mouse X");
    // A drag replaces the spin for that frame: the model follows the finger.
    transform().rotate(sl::Vec3::up(), drag != 0 ? -2.0f * drag : sensitivity);
}

}  // namespace game
