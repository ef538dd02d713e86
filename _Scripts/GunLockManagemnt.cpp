/*
 * Reads the stored weapon index once as the scene comes up, falls back to 0 if it is out of range,
 * marks that one showcase weapon as owned and passes its slot to the weapons manager.
 */
#include "_Scripts/GunLockManagemnt.h"

#include <string>

#include "_Scripts/StoreKeys.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

namespace game {

void GunLockManagemnt::created() {
    firstWeapon = engine().findComponent<sl::WeaponsManager>();
    currentWeapon = sl::Store::current().getInt(keys::currentWeapon);
    if (currentWeapon < 0 || currentWeapon >= static_cast<std::int32_t>(weaponObje.size())) {
        // A stored weapon the showcase does not have: the player still gets a gun.
        sl::Log::warning("GunLockManagemnt: stored weapon " + std::to_string(currentWeapon) +
                         " is outside the showcase of " + std::to_string(weaponObje.size()) +
                         "; giving weapon 0");
        // Only this field changes; the stored value stays as it was.
        currentWeapon = 0;
    }
    for (std::size_t i = 0; i < weaponObje.size(); ++i) {
        if (weaponObje[i])
            weaponObje[i]->haveWeapon = static_cast<std::int32_t>(i) == currentWeapon;
    }
    if (!firstWeapon) {
        sl::Log::error("GunLockManagemnt: no weapons manager in the scene to hand weapon " +
                       std::to_string(currentWeapon) + " to");
        return;
    }
    // Showcase index 2, for example, becomes slot 5.
    firstWeapon->firstWeapon = currentWeapon + kFirstShowcaseSlot;
}

}  // namespace game
