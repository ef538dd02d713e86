/*
 * Copies the weapon's current ammo count into the label each frame.
 */
#include "_Scripts/GrenadeText.h"

#include <string>

namespace game {

void GrenadeText::frameTick() {
    grenade->text = std::to_string(grenadeText->ammoCount());
}

}  // namespace game
