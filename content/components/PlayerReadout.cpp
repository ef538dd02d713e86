/*
 * Rewrites one reading each frame straight from the player or the weapons, keeping no copy. Hit
 * points need the player reference set, with text and bar optional; the other readings need both
 * weapons and text.
 */
#include "content/components/PlayerReadout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/kit/player/player_character.h"
#include "platform/kit/weapons/weapon_behaviour.h"
#include "platform/kit/weapons/weapons_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace sl::content {

void PlayerReadout::frameTick() {
    switch (reading) {
        case Reading::HitPoints:
            showHitPoints();
            break;
        case Reading::Ammo:
            showAmmo();
            break;
        case Reading::Grenades:
            showGrenades();
            break;
        case Reading::WeaponName:
            showWeaponName();
            break;
    }
}

void PlayerReadout::showHitPoints() {
    const float hp = std::max(0.0f, player->hitPoints);
    // Rounding up keeps a living player from reading 0: 0.4 hit points show as 1, and 0 appears
    // only when none are left.
    if (text) text->text = std::to_string(static_cast<int>(std::ceil(hp)));
    if (bar && player->maxHitPoints > 0) bar->fillAmount = hp / player->maxHitPoints;
}

void PlayerReadout::showAmmo() {
    const WeaponBehaviour* w = weapons->current();
    if (!w || w->isMelee) {
        // Clears the text, so the last gun's rounds do not stay on screen with a melee weapon or
        // an empty hand.
        text->text = "";
    } else if (w->isGrenade) {
        text->text = std::to_string(w->ammoCount());
    } else {
        text->text = std::to_string(w->bulletsInMagazine) + " / " + std::to_string(w->ammo);
    }
}

void PlayerReadout::showGrenades() {
    const WeaponBehaviour* g = weapons->grenades();
    text->text = std::to_string(g ? g->ammoCount() : 0);
}

void PlayerReadout::showWeaponName() {
    const WeaponBehaviour* w = weapons->current();
    text->text = w ? w->displayName : "";
}

}  // namespace sl::content
