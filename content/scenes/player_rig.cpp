/*
 * Builds the player object with its input, movement, health, collider, lean proxy, camera and
 * weapon rack, and returns the pointers the other builders wire up. The camera hangs on the player
 * and the rack on the camera, so the weapons follow the view. Weapons go into one ordered list,
 * three fixed ones first and the showcase weapons after them, and other code refers to them by
 * position. The body and the camera must be in place before the rack is armed.
 */
#include "content/scenes/player_rig.h"

#include <string>

#include "content/palette.h"
#include "content/weapons.h"
#include "platform/core/camera.h"
#include "platform/core/mesh_renderer.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/kit/layers.h"
#include "platform/kit/player/camera_control.h"
#include "platform/kit/player/player_character.h"
#include "platform/kit/player/player_input.h"
#include "platform/kit/player/player_movement.h"
#include "platform/kit/props/lean_collider_damage.h"
#include "platform/kit/weapons/view_model_motion.h"
#include "platform/kit/weapons/weapon_behaviour.h"
#include "platform/kit/weapons/weapon_effects.h"
#include "platform/kit/weapons/weapons_manager.h"
#include "platform/physics/physics.h"

namespace sl::content {
namespace {

// Gives a rack child with a named weapon and nothing else set; the caller fills in the numbers and
// the model, and adds the weapon to the manager's list.
WeaponBehaviour& slot(SceneObject& rack, const std::string& name) {
    SceneObject& o = rack.createChild(name);
    auto& weapon = o.addComponent<WeaponBehaviour>();
    weapon.displayName = name;
    return weapon;
}

// Adds one primitive of a weapon held in the hand, placed relative to the weapon. Every part has
// the same object name, so a lookup by name cannot tell them apart. Parts are marked as view model
// and cast no shadow.
void viewPart(SceneObject& weapon, MeshRenderer::Shape shape, unsigned colour, Vec3 centre,
              Vec3 size, Vec3 euler = {},
              MeshRenderer::Surface surface = MeshRenderer::Surface::Metal) {
    SceneObject& o = weapon.createChild("View Model");
    o.transform().setLocalPosition(centre);
    o.transform().setLocalScale(size);
    // With no angles given, the part keeps the rotation it was created with.
    if (euler.sqrLength() > 0)
        o.transform().setLocalRotation(Quat::euler(euler.x, euler.y, euler.z));
    auto& mesh = o.addComponent<MeshRenderer>(shape, Color::hex(colour));
    mesh.viewModel = true;
    mesh.castShadows = false;
    mesh.surface = surface;
}

// A gloved fist and its sleeve, for the knife and the grenade.
void fist(SceneObject& weapon, Vec3 at) {
    viewPart(weapon, MeshRenderer::Shape::Box, palette::kHelmet, at, {0.075f, 0.075f, 0.08f}, {},
             MeshRenderer::Surface::Cloth);
    // The sleeve is offset from the fist, down and back towards the player: for the knife's fist
    // at (0, -0.005, -0.05) it is centred on (0.04, -0.075, -0.22).
    viewPart(weapon, MeshRenderer::Shape::Box, palette::kOlive, at + Vec3{0.04f, -0.07f, -0.17f},
             {0.09f, 0.09f, 0.3f}, {-25, -15, 0}, MeshRenderer::Surface::Cloth);
}

WeaponBehaviour& knife(SceneObject& rack) {
    WeaponBehaviour& w = slot(rack, "Knife");
    // The blade is 0.2 long around 0.12, so it runs from 0.02 to 0.22 along z; the tilted point
    // overlaps its front end and the guard sits just behind it.
    viewPart(w.object(), MeshRenderer::Shape::Box, 0xa8a8a8, {0, 0.005f, 0.12f},
             {0.008f, 0.035f, 0.2f});
    viewPart(w.object(), MeshRenderer::Shape::Box, 0xd0d0d0, {0, 0.02f, 0.2f},
             {0.006f, 0.012f, 0.06f}, {-20, 0, 0});  // the point
    viewPart(w.object(), MeshRenderer::Shape::Box, palette::kGunMetal, {0, 0, 0.015f},
             {0.03f, 0.06f, 0.015f});  // the guard
    viewPart(w.object(), MeshRenderer::Shape::Cylinder, palette::kWoodDark, {0, -0.005f, -0.05f},
             {0.03f, 0.06f, 0.03f}, {90, 0, 0}, MeshRenderer::Surface::Wood);
    fist(w.object(), {0, -0.005f, -0.05f});
    w.haveWeapon = true;
    w.isMelee = true;
    w.range = 1.8f;
    w.damage = 55;
    w.fireRate = 0.45f;
    w.automatic = false;
    w.aimFieldOfView = 0;
    // A melee weapon has no rounds, so the magazine size, its content and the reserve are all
    // zero.
    w.magazineSize = w.bulletsInMagazine = w.ammo = 0;
    w.shotSound = "melee";
    return w;
}

// The whole supply is one slot with a count of 3, not a weapon per grenade.
WeaponBehaviour& grenades(SceneObject& rack) {
    WeaponBehaviour& w = slot(rack, "Grenades");
    viewPart(w.object(), MeshRenderer::Shape::Sphere, palette::kArmyGreen, {0, 0, 0.05f},
             {0.08f, 0.1f, 0.08f});
    viewPart(w.object(), MeshRenderer::Shape::Cylinder, palette::kGunMetal, {0, 0.055f, 0.05f},
             {0.035f, 0.015f, 0.035f});  // the fuse
    viewPart(w.object(), MeshRenderer::Shape::Box, palette::kMetal, {0.02f, 0.035f, 0.05f},
             {0.01f, 0.06f, 0.02f}, {0, 0, -15});  // the lever
    viewPart(w.object(), MeshRenderer::Shape::Cylinder, 0xc9b037, {-0.025f, 0.06f, 0.05f},
             {0.025f, 0.004f, 0.025f}, {0, 0, 90});  // the pin's ring
    fist(w.object(), {0.01f, -0.03f, 0.02f});
    w.haveWeapon = true;
    w.isGrenade = true;
    w.ammo = 3;
    w.automatic = false;
    w.aimFieldOfView = 0;
    return w;
}

WeaponBehaviour& sniper(SceneObject& rack) {
    WeaponBehaviour& w = slot(rack, "Sniper Rifle");
    // This entry only shapes the model and the hands. The weapon's behaviour is set line by line
    // below and does not go through configure, so a change to a number here does not alter how the
    // rifle shoots.
    const ShowcaseWeapon look{
        "Sniper Rifle", 0,        0,    0, 0, false, 1, 5, 20, 2.5f, 2.6f, 4, 18,
        "shot_sniper",  0x3b3b35, 1.05f};
    buildWeaponModel(w.object(), look, true);
    buildHands(w.object(), look);
    w.haveWeapon = false;  // mission 4 hands it out
    w.magazineSize = w.bulletsInMagazine = 5;
    w.ammo = 20;
    w.automatic = false;
    w.fireRate = 1.2f;
    w.damage = 90;
    w.spread = 2.5f;
    w.aimSpreadFactor = 0.02f;
    w.aimFieldOfView = 18;
    w.recoil = 4;
    w.range = 400;
    w.reloadTime = 2.6f;
    w.shotSound = "shot_sniper";
    return w;
}

// Requires rig.camera and rig.character to be set, as it hangs the rack on the one and hands it to
// the other.
void arm(PlayerRig& rig) {
    SceneObject& rack = rig.camera->createChild("Weapons");
    rack.transform().setLocalPosition({0.22f, -0.22f, 0.45f});
    rig.weapons = &rack.addComponent<WeaponsManager>();
    rack.addComponent<WeaponEffects>();
    rack.addComponent<ViewModelMotion>();
    rig.character->weaponObject = &rack;

    // Elements in braces are evaluated from left to right, so the knife, the grenades and the
    // sniper rifle become slots 0, 1 and 2. kGrenadeSlot and kSniperSlot must agree with this
    // order.
    std::vector<WeaponBehaviour*> slots{&knife(rack), &grenades(rack), &sniper(rack)};
    rig.grenades = slots[kGrenadeSlot];
    rig.sniper = slots[kSniperSlot];
    for (const ShowcaseWeapon& entry : showcaseWeapons()) {
        WeaponBehaviour& w = slot(rack, entry.name);
        configure(w, entry);
        buildWeaponModel(w.object(), entry, true);
        buildHands(w.object(), entry);
        // The same weapon goes into both lists: showcase starts counting at the first showcase
        // weapon, while in slots that one has index 3.
        rig.showcase.push_back(&w);
        slots.push_back(&w);
    }
    for (WeaponBehaviour* w : slots)
        rig.weapons->weapons.emplace_back(w);
    // An index into the list just filled, so it has to change if a fixed weapon is added or
    // removed before the showcase ones.
    rig.weapons->firstWeapon = kFirstShowcaseSlot;
}

}  // namespace

// The rig is returned by value, but its pointers refer to objects in the scene and are good only
// as long as those exist.
PlayerRig buildPlayer(Scene& scene) {
    PlayerRig rig;
    SceneObject& player = scene.createObject("Player");
    rig.root = &player;
    player.setTag("Player");
    player.setLayer(kPlayerLayer);
    player.addComponent<PlayerInput>();
    rig.movement = &player.addComponent<PlayerMovement>();
    rig.character = &player.addComponent<PlayerCharacter>();
    // Current and maximum hit points are set together so that the player starts at full health.
    rig.character->hitPoints = rig.character->maxHitPoints = kPlayerHitPoints;
    const PlayerMovement& m = *rig.movement;
    // The centre is raised by half the standing height, which puts the capsule's lower end at the
    // player's origin; the eye heights below are measured from that same point.
    auto& body = player.addComponent<CapsuleCollider>(m.radius, m.standHeight,
                                                      Vec3{0, m.standHeight * 0.5f, 0});
    rig.movement->body = &body;

    SceneObject& lean = player.createChild("Lean Proxy");
    lean.setLayer(kLeanLayer);
    // The proxy's centre is 0.1 below the standing eye. It has a layer of its own, apart from the
    // body's, and its damage component is pointed at the same character.
    lean.transform().setLocalPosition({0, m.standEye - 0.1f, 0});
    lean.addComponent<SphereCollider>(0.2f);
    lean.addComponent<LeanColliderDamage>().player = rig.character;
    rig.movement->leanProxy = &lean;

    SceneObject& camera = player.createChild("Main Camera");
    rig.camera = &camera;
    camera.setTag("MainCamera");
    camera.transform().setLocalPosition({0, m.standEye, 0});
    camera.addComponent<Camera>().fieldOfView = 65;
    rig.view = &camera.addComponent<CameraControl>();
    // The 65 above is just the camera's initial value, since this flag ties the field of view to
    // the settings.
    rig.view->fieldOfViewFromSettings = true;
    rig.view->player = &player;

    // Last, because it needs the character and the camera made above.
    arm(rig);
    return rig;
}

}  // namespace sl::content
