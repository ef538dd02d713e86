#include "content/components/KillResupply.h"

#include <algorithm>

#include "_Scripts/GameManager.h"
#include "_Scripts/StoreKeys.h"
#include "platform/core/engine.h"
#include "platform/kit/weapons/weapon_behaviour.h"
#include "platform/kit/weapons/weapons_manager.h"
#include "platform/store/store.h"

namespace sl::content {
namespace {

WeaponsManager* playerWeapons() {
    auto* manager = game::GameManager::instance.get();
    SceneObject* player = manager ? manager->FPS_Player.get() : nullptr;
    return player ? player->getComponentInChildren<WeaponsManager>() : nullptr;
}

bool isGun(const WeaponBehaviour& w) {
    return w.haveWeapon && !w.isMelee && !w.isGrenade && w.magazineSize > 0;
}

}  // namespace

void KillResupply::enabled() {
    kills_ = Store::current().getInt(game::keys::Kills);
    fullReserve_.clear();
}

void KillResupply::frameTick() {
    // A gun's reserve as the mode starts is the most it is topped up to.
    if (fullReserve_.empty()) {
        if (WeaponsManager* weapons = playerWeapons()) {
            for (const auto& w : weapons->weapons)
                fullReserve_.push_back(w ? w->ammo : 0);
        }
    }
    const int kills = Store::current().getInt(game::keys::Kills);
    // The count starts again with the mode's first frame: follow it down without a resupply.
    if (kills > kills_) resupply(static_cast<long long>(kills) - kills_);
    kills_ = kills;
}

void KillResupply::resupply(long long kills) {
    WeaponsManager* weapons = playerWeapons();
    if (!weapons) return;
    const std::size_t known = std::min(fullReserve_.size(), weapons->weapons.size());
    for (std::size_t i = 0; i < known; ++i) {
        WeaponBehaviour* w = weapons->weapons[i].get();
        if (!w || !isGun(*w)) continue;
        // Wide enough for any count the store may hold.
        const long long cap = std::max(fullReserve_[i], w->magazineSize);
        const long long added = static_cast<long long>(w->magazineSize) * magazinesPerKill * kills;
        w->ammo = std::max(w->ammo, static_cast<int>(std::min(cap, w->ammo + added)));
    }
}

}  // namespace sl::content
