/*
 * Turns the object by a fixed angle each frame, however long the frame took.
 */
#include "_Scripts/GunRatate.h"

namespace game {

void GunRatate::frameTick() {
    transform().rotate(sl::Vec3::up(), speed);
}

}  // namespace game
