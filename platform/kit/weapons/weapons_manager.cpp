/*
 * Keeps one weapon in hand and turns the player's input into switches, reloads, throws and shots.
 * select() and cycle() let only carried weapons through to takeInHand(), which shows the chosen
 * weapon's object, hides the others and records the slot. frameTick() works in a fixed order:
 * switching first, then a grenade throw, then reload and fire for the weapon in hand by then.
 */
#include "platform/kit/weapons/weapons_manager.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/kit/kit_scene.h"
#include "platform/kit/player/player_input.h"
#include "platform/kit/weapons/weapon_behaviour.h"

namespace sl {

void WeaponsManager::created() {
    input_ = object().getComponentInParent<PlayerInput>();
}

WeaponBehaviour* WeaponsManager::current() const {
    // current_ is -1 until a weapon is first taken in hand, so the lower bound matters too.
    if (current_ < 0 || current_ >= static_cast<int>(weapons.size())) return nullptr;
    return weapons[static_cast<std::size_t>(current_)].get();
}

bool WeaponsManager::carried(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(weapons.size())) return false;
    WeaponBehaviour* w = weapons[static_cast<std::size_t>(slot)].get();
    return w && w->haveWeapon;
}

WeaponBehaviour* WeaponsManager::grenades() const {
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        WeaponBehaviour* w = weapons[i].get();
        if (w && w->haveWeapon && w->isGrenade) return w;
    }
    return nullptr;
}

void WeaponsManager::firstFrame() {
    const int count = static_cast<int>(weapons.size());
    if (count == 0) {
        Log::warning("WeaponsManager on " + object().path() + " has no weapons");
        return;
    }
    int slot = firstWeapon;
    if (slot < 0 || slot >= count) {
        Log::warning("WeaponsManager on " + object().path() + ": the first-weapon slot " +
                     std::to_string(firstWeapon) + " is outside the " + std::to_string(count) +
                     " slots; starting with slot 0");
        slot = 0;
    } else if (!carried(slot)) {
        slot = 0;
    }
    takeInHand(slot);
}

bool WeaponsManager::select(int slot) {
    if (!carried(slot)) return false;
    if (slot != current_) takeInHand(slot);
    return true;
}

bool WeaponsManager::cycle(int direction) {
    const int count = static_cast<int>(weapons.size());
    if (count == 0) return false;
    const int step = direction >= 0 ? 1 : -1;
    // Starts one step away and stops before coming round to the current slot, so with nothing else
    // carried it returns false. Adding count keeps the remainder from going negative: from slot 0
    // of 5, one step back is (-1 % 5 + 5) % 5 = 4.
    for (int i = 1; i < count; ++i) {
        const int slot = ((current_ + step * i) % count + count) % count;
        if (carried(slot)) return select(slot);
    }
    return false;
}

bool WeaponsManager::autoTrigger(const WeaponBehaviour& w) const {
    if (!autoFire || w.isMelee || w.isGrenade || !w.ready()) return false;
    // The aim test casts rays, so it runs only once the cheaper conditions hold.
    return w.bulletsInMagazine > 0 && w.aimsAtLivingEnemy();
}

int WeaponsManager::slotForKey(int key) const {
    if (key < 0) return -1;
    constexpr int kKnife = 0, kGrenades = 1;
    std::vector<int> order;
    const int count = static_cast<int>(weapons.size());
    // With firstWeapon 3 and slots 0 to 4 all carried the order is 3, 2, 4, 0, 1, so key 0 gives
    // slot 3 and key 3 the knife. A slot not carried is left out and later ones move up.
    if (firstWeapon > kGrenades && carried(firstWeapon)) order.push_back(firstWeapon);
    for (int slot = kGrenades + 1; slot < count; ++slot) {
        if (slot != firstWeapon && carried(slot)) order.push_back(slot);
    }
    for (int slot : {kKnife, kGrenades}) {
        if (carried(slot)) order.push_back(slot);
    }
    return key < static_cast<int>(order.size()) ? order[static_cast<std::size_t>(key)] : -1;
}

void WeaponsManager::takeInHand(int slot) {
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        WeaponBehaviour* w = weapons[i].get();
        // A weapon on the manager's own object is left alone: hiding that object would switch the
        // manager off too.
        if (!w || &w->object() == &object()) continue;
        w->object().setActive(static_cast<int>(i) == slot);
    }
    current_ = slot;
    if (WeaponBehaviour* w = current()) w->draw();
}

void WeaponsManager::frameTick() {
    if (engine().clock().deltaTime <= 0) return;  // paused: no shots, no switching
    if (!input_) {
        if (SceneObject* p = kitscene::findPlayer(engine()))
            input_ = p->getComponent<PlayerInput>();
    }
    PlayerInput* in = input_.get();
    if (!in) return;
    if (int slot = in->selectedSlot(); slot >= 0) select(slot);
    if (int slot = slotForKey(in->weaponKeyPressed()); slot >= 0) select(slot);
    if (in->nextWeaponPressed()) cycle(+1);
    if (in->previousWeaponPressed()) cycle(-1);
    // Read after the switches, so reload and fire below act on the weapon just taken.
    WeaponBehaviour* w = current();
    if (in->grenadePressed()) {
        if (WeaponBehaviour* g = grenades()) g->throwGrenade();
    }
    if (!w) return;
    if (in->reloadPressed()) w->reload();
    const bool trigger = w->automatic ? in->fireHeld() : in->firePressed();
    // Auto fire reads no button, so it has to test inputEnabled itself.
    if (trigger || (in->inputEnabled && autoTrigger(*w))) w->fire();
}

}  // namespace sl
