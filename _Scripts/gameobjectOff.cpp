#include "_Scripts/gameobjectOff.h"

namespace game {

void gameobjectOff::OffObject() {
    object().setActive(false);
}

}  // namespace game
