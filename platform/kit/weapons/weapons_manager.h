#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sl {

class PlayerInput;
class WeaponBehaviour;

// The player's weapon slots: 0 the knife, 1 the grenades, 2 the sniper rifle, 3 and up the
// showcase weapons in showcase order. Only weapons whose `haveWeapon` is set can be taken in
// hand. The game sets `firstWeapon` and the flags when its scene is created; on its first
// frame the manager takes the first weapon in hand if the player carries it, else slot 0.
class WeaponsManager : public Component {
public:
    std::vector<Ref<WeaponBehaviour>> weapons;
    int firstWeapon = 0;
    // A gun in hand fires by itself while the aim rests on a living enemy with a clear line.
    bool autoFire = false;

    int currentSlot() const { return current_; }
    // The weapon in hand, or nullptr.
    WeaponBehaviour* current() const;
    // Takes the weapon of `slot` in hand; false (and nothing changes) for a slot that is out
    // of range, empty, or holds a weapon the player does not carry.
    bool select(int slot);
    // The next (+1) or previous (-1) weapon the player carries.
    bool cycle(int direction);
    // The slot that number key `key` (0 for key 1) names, or -1: the keys count the carried
    // weapons, the starting gun first, then the other guns by slot, the knife, the grenades.
    // Whatever is in hand, a key always names the same weapon.
    int slotForKey(int key) const;
    // The first grenade weapon the player carries, or nullptr.
    WeaponBehaviour* grenades() const;

protected:
    void created() override;
    void firstFrame() override;
    void frameTick() override;

private:
    void takeInHand(int slot);
    bool carried(int slot) const;
    bool autoTrigger(const WeaponBehaviour& weapon) const;

    Ref<PlayerInput> input_;
    int current_ = -1;
};

}  // namespace sl
