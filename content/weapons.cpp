#include "content/weapons.h"

#include "content/palette.h"
#include "platform/core/light.h"
#include "platform/core/mesh_renderer.h"
#include "platform/core/object.h"
#include "platform/kit/weapons/weapon_behaviour.h"

namespace sl::content {

const std::array<ShowcaseWeapon, kShowcaseCount>& showcaseWeapons() {
    // name, price, damage, range, power, automatic, pellets, magazine, reserve, spread,
    // reload, recoil, aim fov, sound, colour, length
    static const std::array<ShowcaseWeapon, kShowcaseCount> table{{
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
    }};
    return table;
}

float fireInterval(const ShowcaseWeapon& entry) {
    return (entry.damage * kFullDamage) / (entry.power * kFullPower);
}

void configure(WeaponBehaviour& weapon, const ShowcaseWeapon& entry) {
    weapon.displayName = entry.name;
    weapon.pelletsPerShot = entry.pellets;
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

SceneObject& buildWeaponModel(SceneObject& parent, const ShowcaseWeapon& entry, bool viewModel) {
    auto part = [&](std::string name, MeshRenderer::Shape shape, unsigned colour, Vec3 centre,
                    Vec3 size) -> SceneObject& {
        SceneObject& o = parent.createChild(std::move(name));
        o.transform().setLocalPosition(centre);
        o.transform().setLocalScale(size);
        auto& mesh = o.addComponent<MeshRenderer>(shape, Color::hex(colour));
        mesh.viewModel = viewModel;
        mesh.castShadows = !viewModel;
        mesh.surface = MeshRenderer::Surface::Metal;
        return o;
    };
    using Shape = MeshRenderer::Shape;
    const float l = entry.length;
    part("Body", Shape::Box, entry.colour, {0, 0, 0}, {0.06f, 0.09f, l * 0.6f});
    part("Barrel", Shape::Box, palette::kGunMetal, {0, 0.015f, l * 0.45f},
         {0.03f, 0.03f, l * 0.4f});
    part("Grip", Shape::Box, palette::kGunMetal, {0, -0.08f, -l * 0.12f}, {0.045f, 0.12f, 0.05f});
    if (l > 0.4f) {
        part("Stock", Shape::Box, entry.colour, {0, -0.01f, -l * 0.4f}, {0.05f, 0.08f, l * 0.25f});
        part("Magazine", Shape::Box, palette::kGunMetal, {0, -0.1f, l * 0.08f},
             {0.04f, 0.12f, 0.06f});
    }
    if (entry.aimFieldOfView < 30) {
        part("Scope", Shape::Cylinder, palette::kGunMetal, {0, 0.08f, 0.02f}, {0.04f, 0.12f, 0.04f})
            .transform()
            .setLocalRotation(Quat::euler(90, 0, 0));
    }
    SceneObject& muzzle = parent.createChild("Muzzle");
    muzzle.transform().setLocalPosition({0, 0.015f, l * 0.66f});
    return muzzle;
}

}  // namespace sl::content
