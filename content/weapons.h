#pragma once

#include <span>
#include <string>

namespace sl {
class SceneObject;
class WeaponBehaviour;
}  // namespace sl

namespace sl::content {

// A showcase weapon: what the shop shows and sells, and how the kit fires it in the
// gameplay scene. The three bar fractions are not free numbers: the kit's damage, range and
// fire rate are derived from them (see configure), so the bars describe the weapon as fired.
struct ShowcaseWeapon {
    const char* name;
    int price;
    float damage;  // per trigger pull, as a share of kFullDamage
    float range;   // useful range, as a share of kFullRange
    float power;   // damage per second against a target in range, as a share of kFullPower
    bool automatic;
    int pellets;
    int magazine;
    int reserve;
    float spread;  // degrees, standing still
    float reloadTime;
    float recoil;
    float aimFieldOfView;
    const char* sound;
    unsigned colour;  // the body of the model
    float length;     // metres, barrel to stock
};

// Full bars: the scales the three fractions are taken on.
constexpr float kFullDamage = 50.0f;  // per trigger pull
constexpr float kFullRange = 200.0f;  // metres
constexpr float kFullPower = 400.0f;  // damage per second

// In showcase order; weapon 0 is owned from the first visit. The shop, the player's rig and
// the scene check all count the weapons from this table.
std::span<const ShowcaseWeapon> showcaseWeapons();

// Gives a kit weapon the showcase weapon's handling.
void configure(WeaponBehaviour& weapon, const ShowcaseWeapon& entry);
// Seconds from one shot to the next, as derived from the bars.
float fireInterval(const ShowcaseWeapon& entry);

// The weapon's model out of primitives under `parent`, `viewModel` for the one in the
// player's hands. Returns the object at the muzzle.
SceneObject& buildWeaponModel(SceneObject& parent, const ShowcaseWeapon& entry, bool viewModel);
// Gloved hands and sleeves holding the weapon in view.
void buildHands(SceneObject& weapon, const ShowcaseWeapon& entry);

}  // namespace sl::content
