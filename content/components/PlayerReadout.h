#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sl {
class Image;
class PlayerCharacter;
class Text;
class WeaponsManager;
}  // namespace sl

namespace sl::content {

// A HUD line that follows the player: the hit points (with the red bar), the rounds of the
// weapon in hand, the grenades left or the weapon's name. The kit keeps these numbers; this
// puts them on screen every frame.
class PlayerReadout : public Component {
public:
    enum class Reading { HitPoints, Ammo, Grenades, WeaponName };

    Reading reading = Reading::HitPoints;
    Ref<PlayerCharacter> player;
    Ref<WeaponsManager> weapons;
    Ref<Text> text;
    Ref<Image> bar;  // hit points only: filled by the share of the full hit points

protected:
    void frameTick() override;

private:
    void showHitPoints();
    void showAmmo();
    void showGrenades();
    void showWeaponName();
};

}  // namespace sl::content
