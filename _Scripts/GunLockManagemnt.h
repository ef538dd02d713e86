#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/engine.h"
#include "platform/kit/weapons/weapon_behaviour.h"
#include "platform/kit/weapons/weapons_manager.h"

namespace game {

// Hands the weapon chosen on the weapon-selection screen to the kit's weapons manager when
// the gameplay scene starts: the player carries that showcase weapon and starts with it.
class GunLockManagemnt : public sl::Component {
public:
    // Showcase weapon i sits in the weapons manager's slot i + 3, after the knife, the
    // grenades and the sniper rifle.
    static constexpr int kFirstShowcaseSlot = 3;

    std::vector<sl::Ref<sl::WeaponBehaviour>> weaponObje;  // in showcase order
    sl::Ref<sl::WeaponsManager> firstWeapon;
    std::int32_t currentWeapon = 0;

protected:
    void created() override;
};

}  // namespace game
