/*
 * Turns the rows of one fixed table into weapons that can be fired and seen. The bar fractions of
 * a row give the kit's damage, range and shot interval, while its pellets, magazine, aim angle,
 * length and automatic flag pick a silhouette through buildOf. Models and hands are primitives
 * that ModelMaker adds straight under the object passed in, with z running along the barrel.
 * buildWeaponModel and buildHands both rely on buildOf, so a change to its tests moves the hands
 * as well as the shape.
 */
#include "content/weapons.h"

#include "content/palette.h"
#include "platform/core/light.h"
#include "platform/core/mesh_renderer.h"
#include "platform/core/object.h"
#include "platform/kit/weapons/weapon_behaviour.h"

namespace sl::content {

// The table is built on the first call and lives until the program ends, so the span stays valid.
// Rows are filled by position, so a field added to ShowcaseWeapon must take the same place in each
// row. Pellets and power must be above zero, since configure and fireInterval divide by them.
std::span<const ShowcaseWeapon> showcaseWeapons() {
    // name, price, damage, range, power, automatic, pellets, magazine, reserve, spread,
    // reload, recoil, aim fov, sound, colour, length
    static const ShowcaseWeapon table[] = {
        {"Service Pistol", 0, 0.30f, 0.35f, 0.25f, false, 1, 12, 60, 0.8f, 1.4f, 1.5f, 50,
         "shot_pistol", 0x333333, 0.22f},
        {"Compact SMG", 1000, 0.35f, 0.45f, 0.40f, true, 1, 30, 150, 2.2f, 1.8f, 0.7f, 50,
         "shot_smg", 0x3b3f44, 0.45f},
        {"Pump Shotgun", 2500, 0.90f, 0.20f, 0.80f, false, 8, 6, 36, 5.5f, 2.6f, 4.0f, 55,
         "shot_shotgun", 0x4a3a2a, 0.75f},
        {"Assault Rifle", 4000, 0.55f, 0.65f, 0.60f, true, 1, 30, 150, 1.2f, 2.0f, 1.0f, 45,
         "shot_rifle", 0x2f332a, 0.7f},
        {"Light Machine Gun", 6000, 0.60f, 0.70f, 0.85f, true, 1, 100, 200, 1.8f, 4.2f, 0.9f, 45,
         "shot_lmg", 0x2a2d2f, 0.85f},
        {"Marksman Rifle", 9000, 0.85f, 0.95f, 0.70f, false, 1, 10, 50, 0.4f, 2.4f, 2.5f, 22,
         "shot_sniper", 0x3d3a30, 0.95f},
    };
    // The span takes its length from the array, so an added row is counted without another edit
    // here.
    return table;
}

// Damage per pull over damage per second gives seconds per pull. For the Service Pistol that is
// 0.30 * 50 = 15 over 0.25 * 400 = 100, so 0.15 s. Raising damage alone therefore slows the weapon
// and leaves its damage per second as it was.
float fireInterval(const ShowcaseWeapon& entry) {
    return (entry.damage * kFullDamage) / (entry.power * kFullPower);
}

// Also fills the magazine and resets the reserve, so calling it on a weapon in use discards its
// current ammunition counts.
void configure(WeaponBehaviour& weapon, const ShowcaseWeapon& entry) {
    weapon.displayName = entry.name;
    weapon.pelletsPerShot = entry.pellets;
    // The damage bar covers the whole trigger pull, so the pellets share it: the shotgun's 0.90 *
    // 50 = 45 becomes 5.625 for each of its 8.
    weapon.damage = entry.damage * kFullDamage / static_cast<float>(entry.pellets);
    weapon.range = entry.range * kFullRange;
    weapon.fireRate = fireInterval(entry);
    weapon.automatic = entry.automatic;
    weapon.magazineSize = weapon.bulletsInMagazine = entry.magazine;
    weapon.ammo = entry.reserve;
    weapon.spread = entry.spread;
    weapon.reloadTime = entry.reloadTime;
    weapon.recoil = entry.recoil;
    weapon.aimFieldOfView = entry.aimFieldOfView;
    weapon.shotSound = entry.sound;
    // A shotgun's pellets fly wide whatever the stance; aiming tightens them only a little.
    if (entry.pellets > 1) weapon.aimSpreadFactor = 0.8f;
}

namespace {

using Shape = MeshRenderer::Shape;

// The make of a gun, read from its figures: it decides the silhouette.
enum class Build { Pistol, Smg, Shotgun, Rifle, MachineGun, Marksman };

Build buildOf(const ShowcaseWeapon& entry) {
    if (entry.pellets > 1) return Build::Shotgun;
    if (entry.magazine >= 100) return Build::MachineGun;
    if (entry.aimFieldOfView < 30) return Build::Marksman;
    if (entry.length < 0.3f) return Build::Pistol;
    if (entry.automatic && entry.length < 0.5f) return Build::Smg;
    return Build::Rifle;
}

// Adds the pieces of one model under `parent`, all in the same layer.
class ModelMaker {
public:
    // Holds a reference to the parent, so a maker must not outlive it.
    ModelMaker(SceneObject& parent, bool viewModel) : parent_(parent), viewModel_(viewModel) {}
    // The scale of each piece is its size, so pieces are siblings: one nested under another would
    // inherit its stretch.
    SceneObject& part(std::string name, Shape shape, unsigned colour, Vec3 centre, Vec3 size,
                      MeshRenderer::Surface surface = MeshRenderer::Surface::Metal,
                      Vec3 euler = {}) {
        SceneObject& o = parent_.createChild(std::move(name));
        o.transform().setLocalPosition(centre);
        o.transform().setLocalScale(size);
        if (euler.sqrLength() > 0)
            o.transform().setLocalRotation(Quat::euler(euler.x, euler.y, euler.z));
        auto& mesh = o.addComponent<MeshRenderer>(shape, Color::hex(colour));
        mesh.viewModel = viewModel_;
        // The gun in the player's hands casts no shadow; a model standing in the scene does.
        mesh.castShadows = !viewModel_;
        mesh.surface = surface;
        // The test is on the colour value, so any part given kGunMetal turns glossy, whatever its
        // surface.
        if (colour == palette::kGunMetal || shape == Shape::Cylinder)
            mesh.material = MeshRenderer::Material::Glossy;
        return o;
    }
    // A round piece lying along the barrel.
    SceneObject& tube(std::string name, unsigned colour, Vec3 centre, float diameter,
                      float length) {
        // The cylinder's axis is its local y, so the length goes into the y scale and a quarter
        // turn about x lays it along z.
        return part(std::move(name), Shape::Cylinder, colour, centre, {diameter, length, diameter},
                    MeshRenderer::Surface::Metal, {90, 0, 0});
    }

private:
    SceneObject& parent_;
    bool viewModel_;
};

// Sizes are fixed and only the colour comes from the entry, so a change of length does not stretch
// a pistol.
void pistol(ModelMaker& m, const ShowcaseWeapon& e) {
    m.part("Slide", Shape::Box, e.colour, {0, 0.02f, 0.02f}, {0.045f, 0.05f, 0.2f});
    m.part("Frame", Shape::Box, palette::kGunMetal, {0, -0.015f, 0.01f}, {0.04f, 0.03f, 0.17f});
    m.part("Grip", Shape::Box, palette::kGunMetal, {0, -0.075f, -0.06f}, {0.038f, 0.11f, 0.05f},
           MeshRenderer::Surface::Metal, {-12, 0, 0});
    m.part("Trigger Guard", Shape::Box, palette::kGunMetal, {0, -0.04f, 0.0f},
           {0.012f, 0.025f, 0.05f});
    m.tube("Barrel", palette::kGunMetal, {0, 0.02f, 0.125f}, 0.02f, 0.03f);
}

// Body, barrel and stock scale with the length, and their shares overlap so that no gap shows: the
// body ends at 0.275 l, while the barrel, centred on 0.38 l and 0.25 l long, starts at 0.255 l.
void smg(ModelMaker& m, const ShowcaseWeapon& e) {
    const float l = e.length;
    m.part("Body", Shape::Box, e.colour, {0, 0, 0}, {0.055f, 0.08f, l * 0.55f});
    m.tube("Barrel", palette::kGunMetal, {0, 0.012f, l * 0.38f}, 0.028f, l * 0.25f);
    m.part("Magazine", Shape::Box, palette::kGunMetal, {0, -0.11f, 0.06f}, {0.035f, 0.16f, 0.045f});
    m.part("Grip", Shape::Box, palette::kGunMetal, {0, -0.08f, -0.07f}, {0.04f, 0.1f, 0.045f},
           MeshRenderer::Surface::Metal, {-12, 0, 0});
    m.part("Stock", Shape::Box, palette::kGunMetal, {0, -0.01f, -l * 0.42f},
           {0.02f, 0.05f, l * 0.3f});
    m.part("Sight", Shape::Box, palette::kGunMetal, {0, 0.055f, -0.02f}, {0.02f, 0.03f, 0.04f});
}

// The barrel reaches 0.4 l + 0.275 l = 0.675 l, so the bead at 0.66 l stands just behind its end.
// The pump's centre at 0.3 l is also where buildHands puts the left hand.
void shotgun(ModelMaker& m, const ShowcaseWeapon& e) {
    const float l = e.length;
    m.part("Receiver", Shape::Box, palette::kGunMetal, {0, 0, 0}, {0.055f, 0.08f, l * 0.3f});
    m.tube("Barrel", palette::kGunMetal, {0, 0.02f, l * 0.4f}, 0.035f, l * 0.55f);
    m.tube("Tube", palette::kGunMetal, {0, -0.02f, l * 0.33f}, 0.03f, l * 0.45f);
    m.part("Pump", Shape::Box, palette::kWood, {0, -0.022f, l * 0.3f}, {0.06f, 0.05f, l * 0.22f},
           MeshRenderer::Surface::Wood);
    m.part("Stock", Shape::Box, e.colour, {0, -0.04f, -l * 0.38f}, {0.05f, 0.09f, l * 0.38f},
           MeshRenderer::Surface::Wood, {8, 0, 0});
    m.part("Bead", Shape::Sphere, palette::kBarrierWhite, {0, 0.04f, l * 0.66f},
           {0.01f, 0.01f, 0.01f});
}

// The heavy form has a thicker barrel, and an ammo box and bipod in place of the magazine and
// front sight. The other parts are shared, so a change to them shows on both guns.
void rifle(ModelMaker& m, const ShowcaseWeapon& e, bool heavy) {
    const float l = e.length;
    m.part("Receiver", Shape::Box, e.colour, {0, 0, 0}, {0.06f, 0.085f, l * 0.4f},
           MeshRenderer::Surface::Metal);
    m.part("Handguard", Shape::Box, e.colour, {0, 0.005f, l * 0.32f}, {0.055f, 0.065f, l * 0.26f});
    m.tube("Barrel", palette::kGunMetal, {0, 0.012f, l * 0.52f}, heavy ? 0.03f : 0.02f, l * 0.3f);
    m.part("Grip", Shape::Box, palette::kGunMetal, {0, -0.085f, -l * 0.1f}, {0.04f, 0.1f, 0.045f},
           MeshRenderer::Surface::Metal, {-15, 0, 0});
    m.part("Stock", Shape::Box, e.colour, {0, -0.02f, -l * 0.38f}, {0.05f, 0.085f, l * 0.28f});
    m.part("Rail", Shape::Box, palette::kGunMetal, {0, 0.05f, 0.02f}, {0.025f, 0.02f, l * 0.35f});
    if (heavy) {
        m.part("Ammo Box", Shape::Box, palette::kArmyGreen, {-0.02f, -0.09f, 0.05f},
               {0.08f, 0.1f, 0.12f});
        // The sign flips both the offset and the yaw, so the legs mirror each other. Both are
        // named Bipod, so a lookup by name cannot tell them apart.
        for (float side : {-1.0f, 1.0f})
            m.part("Bipod", Shape::Box, palette::kGunMetal, {side * 0.02f, -0.06f, l * 0.48f},
                   {0.012f, 0.012f, 0.16f}, MeshRenderer::Surface::Metal, {-20, side * 8, 0});
    } else {
        m.part("Magazine", Shape::Box, palette::kGunMetal, {0, -0.1f, l * 0.06f},
               {0.035f, 0.14f, 0.055f}, MeshRenderer::Surface::Metal, {15, 0, 0});
        m.part("Front Sight", Shape::Box, palette::kGunMetal, {0, 0.05f, l * 0.44f},
               {0.01f, 0.04f, 0.01f});
    }
}

// Stock and barrel follow the length, but the scope, its lens and the mount keep fixed sizes and
// places.
void marksman(ModelMaker& m, const ShowcaseWeapon& e) {
    const float l = e.length;
    m.part("Stock", Shape::Box, e.colour, {0, -0.02f, -l * 0.15f}, {0.055f, 0.08f, l * 0.6f},
           MeshRenderer::Surface::Wood);
    m.tube("Barrel", palette::kGunMetal, {0, 0.01f, l * 0.4f}, 0.024f, l * 0.5f);
    m.part("Bolt", Shape::Box, palette::kGunMetal, {0.03f, 0.02f, -0.02f}, {0.03f, 0.015f, 0.015f});
    m.part("Magazine", Shape::Box, palette::kGunMetal, {0, -0.07f, 0.02f}, {0.035f, 0.06f, 0.06f});
    m.tube("Scope", palette::kGunMetal, {0, 0.075f, 0.0f}, 0.045f, 0.26f);
    m.tube("Scope Lens", palette::kGunMetal, {0, 0.075f, 0.14f}, 0.055f, 0.03f);
    m.part("Mount", Shape::Box, palette::kGunMetal, {0, 0.045f, 0.0f}, {0.02f, 0.03f, 0.1f});
}

}  // namespace

// Pieces are added and none removed, so a parent reused for another weapon must be emptied first
// or the two models overlap.
SceneObject& buildWeaponModel(SceneObject& parent, const ShowcaseWeapon& entry, bool viewModel) {
    ModelMaker m(parent, viewModel);
    switch (buildOf(entry)) {
        case Build::Pistol:
            pistol(m, entry);
            break;
        case Build::Smg:
            smg(m, entry);
            break;
        case Build::Shotgun:
            shotgun(m, entry);
            break;
        case Build::Rifle:
            rifle(m, entry, false);
            break;
        case Build::MachineGun:
            rifle(m, entry, true);
            break;
        case Build::Marksman:
            marksman(m, entry);
            break;
    }
    SceneObject& muzzle = parent.createChild("Muzzle");
    // One share serves every build but the pistol: 0.68 * 0.7 = 0.476 m on the assault rifle,
    // whose barrel ends at 0.67 l. The pistol's fixed barrel ends at 0.14, so its muzzle is fixed
    // too.
    muzzle.transform().setLocalPosition(
        {0, 0.015f, buildOf(entry) == Build::Pistol ? 0.15f : entry.length * 0.68f});
    return muzzle;
}

// Expects the same parent that buildWeaponModel filled, since the hands are placed in that model's
// space.
void buildHands(SceneObject& weapon, const ShowcaseWeapon& entry) {
    ModelMaker m(weapon, true);
    const float l = entry.length;
    const bool pistolGrip = buildOf(entry) == Build::Pistol;
    // The right hand on the grip, the left under the barrel (both on a pistol's grip).
    m.part("Right Hand", Shape::Box, palette::kHelmet,
           {0.0f, -0.085f, pistolGrip ? -0.06f : -l * 0.1f}, {0.07f, 0.07f, 0.08f},
           MeshRenderer::Surface::Cloth);
    m.part("Right Sleeve", Shape::Box, palette::kOlive, {0.05f, -0.16f, -0.2f},
           {0.09f, 0.09f, 0.3f}, MeshRenderer::Surface::Cloth, {-25, -15, 0});
    // On a pistol this is 0.01 from the right hand; on the assault rifle it is 0.21 m forward, on
    // the handguard.
    const float leftZ = pistolGrip ? -0.05f : l * 0.3f;
    m.part("Left Hand", Shape::Box, palette::kHelmet, {-0.02f, -0.06f, leftZ},
           {0.075f, 0.06f, 0.08f}, MeshRenderer::Surface::Cloth);
    // Placed from leftZ so that the sleeve follows the hand.
    m.part("Left Sleeve", Shape::Box, palette::kOlive, {-0.12f, -0.14f, leftZ - 0.16f},
           {0.09f, 0.09f, 0.32f}, MeshRenderer::Surface::Cloth, {-20, 35, 0});
}

}  // namespace sl::content
