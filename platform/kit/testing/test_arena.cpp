/*
 * Builds a complete playable arena in code: walls, cover, props, a player with weapons and a group
 * of enemies. buildArena() seeds one random generator and hands it, with a list of occupied
 * circles, first to the level and then to the enemies, so the same options give the same layout
 * and later objects keep clear of earlier ones. An added or removed random draw therefore shifts
 * everything placed after it. Enemies are instantiated from templates, while the rest is created
 * directly in the scene.
 */
#include "platform/kit/testing/test_arena.h"

#include <algorithm>
#include <vector>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/light.h"
#include "platform/core/mesh_renderer.h"
#include "platform/core/random.h"
#include "platform/kit/enemies/body_part_damage.h"
#include "platform/kit/enemies/enemy_ai.h"
#include "platform/kit/enemies/enemy_damage.h"
#include "platform/kit/enemies/simple_enemy_gun.h"
#include "platform/kit/hud/damage_indicator.h"
#include "platform/kit/hud/world_marker.h"
#include "platform/kit/layers.h"
#include "platform/kit/navigation/nav_baker.h"
#include "platform/kit/player/camera_control.h"
#include "platform/kit/player/player_character.h"
#include "platform/kit/player/player_input.h"
#include "platform/kit/player/player_movement.h"
#include "platform/kit/props/breakable_object.h"
#include "platform/kit/props/explosive_object.h"
#include "platform/kit/props/lean_collider_damage.h"
#include "platform/kit/weapons/weapon_behaviour.h"
#include "platform/kit/weapons/weapon_effects.h"
#include "platform/kit/weapons/weapons_manager.h"
#include "platform/media/animator.h"
#include "platform/physics/physics.h"
#include "platform/ui/canvas.h"

namespace sl {
namespace {

// The arena's palette (flat colours, see the game's look).
constexpr unsigned kConcrete = 0x8c8f91;
constexpr unsigned kConcreteDark = 0x6d7073;
constexpr unsigned kGround = 0x7b7560;
constexpr unsigned kCrate = 0x9c6b3c;
constexpr unsigned kSandbag = 0xb59a6a;
constexpr unsigned kDrum = 0xb8322a;
constexpr unsigned kOlive = 0x556b2f;
constexpr unsigned kKhaki = 0xb3a06f;
constexpr unsigned kHelmet = 0x2f3a2f;
constexpr unsigned kZombieSkin = 0x9aa89a;
constexpr unsigned kTornRed = 0x8b1a1a;
constexpr unsigned kGunMetal = 0x2b2b2b;

// The size becomes the local scale, so children are measured in multiples of it: a helmet 1.1 wide
// on a 0.3 m head is 0.33 m across.
SceneObject& solid(SceneObject& o, MeshRenderer::Shape shape, Color colour, Vec3 position,
                   Vec3 size, float yaw = 0) {
    o.transform().setLocalPosition(position);
    o.transform().setLocalScale(size);
    o.transform().setLocalRotation(Quat::euler(0, yaw, 0));
    o.addComponent<MeshRenderer>(shape, colour);
    return o;
}

// Takes the centre of the box, so a block standing on the ground needs half its height as y.
SceneObject& block(Scene& scene, SceneObject* parent, std::string name, Vec3 centre, Vec3 size,
                   unsigned colour, float yaw = 0) {
    SceneObject& o = scene.createObject(std::move(name), parent);
    o.setLayer(kPropLayer);
    solid(o, MeshRenderer::Shape::Box, Color::hex(colour), centre, size, yaw);
    o.addComponent<BoxCollider>();
    return o;
}

// --- the enemy -------------------------------------------------------------------------------

SceneObject& part(SceneObject& model, std::string name, MeshRenderer::Shape shape, unsigned colour,
                  Vec3 position, Vec3 size, BodyPartDamage::Kind kind, float multiplier) {
    SceneObject& o = model.createChild(std::move(name));
    o.setLayer(kEnemyLayer);
    o.setTag("Flesh");
    solid(o, shape, Color::hex(colour), position, size);
    if (shape == MeshRenderer::Shape::Sphere) {
        // In local units, half of the object's scale: 0.15 m for the 0.3 m head.
        o.addComponent<SphereCollider>(0.5f);
    } else {
        o.addComponent<BoxCollider>();
    }
    // The owner is not set here; the EnemyDamage sits on the root above and can be reached through
    // the parents.
    auto& damage = o.addComponent<BodyPartDamage>();
    damage.kind = kind;
    damage.damageMultiplier = multiplier;
    return o;
}

// Fills a template root with either kind of enemy. The feet are at the root's origin, and numbers
// not set here keep the defaults of their components.
void buildEnemy(SceneObject& root, bool zombie) {
    using Kind = BodyPartDamage::Kind;
    using Shape = MeshRenderer::Shape;
    root.setTag("Enemy");
    root.setLayer(kEnemyLayer);
    // One kinematic body carries all the body parts: the physics world then follows one
    // moving body per enemy instead of every part on its own.
    auto& carrier = root.addComponent<RigidBody>();
    carrier.isKinematic = true;
    carrier.useGravity = false;
    auto& ai = root.addComponent<EnemyAI>();
    auto& damage = root.addComponent<EnemyDamage>();
    root.addComponent<WorldMarker>();
    auto& gun = root.addComponent<SimpleEnemyGun>();

    SceneObject& model = root.createChild("Model");
    model.addComponent<Animator>();
    // The AI and the damage receiver share the one model object, whose children are the visible
    // parts that can be hit.
    ai.animatedModel = &model;
    damage.ai = &ai;
    damage.model = &model;

    const unsigned body = zombie ? kZombieSkin : kOlive;
    const unsigned legs = zombie ? kTornRed : kKhaki;
    const float hunch = zombie ? 0.12f : 0.0f;  // zombies lean forward
    // The parts stack up from the ground: legs from 0 to 0.84 m, the torso from there to 1.46 m,
    // and the head from 1.47 to 1.77 m. A change to one height means moving its neighbours. The
    // head takes 1.6 times the hunch, 0.19 m against 0.12 m, so that a zombie's upper body slopes
    // forward.
    part(model, "Torso", Shape::Box, body, {0, 1.15f, hunch}, {0.5f, 0.62f, 0.3f}, Kind::Torso, 1);
    SceneObject& head = part(model, "Head", Shape::Sphere, zombie ? kZombieSkin : kKhaki,
                             {0, 1.62f, hunch * 1.6f}, {0.3f, 0.3f, 0.3f}, Kind::Head, 4);
    if (!zombie) {
        SceneObject& helmet = head.createChild("Helmet");
        solid(helmet, Shape::Sphere, Color::hex(kHelmet), {0, 0.25f, 0}, {1.1f, 0.6f, 1.1f});
    }
    part(model, "Leg L", Shape::Box, legs, {-0.13f, 0.42f, 0}, {0.2f, 0.84f, 0.22f}, Kind::Limb,
         0.5f);
    part(model, "Leg R", Shape::Box, legs, {0.13f, 0.42f, 0}, {0.2f, 0.84f, 0.22f}, Kind::Limb,
         0.5f);
    // Mirrors one arm to both sides. Its inner face is at 0.34 - 0.07 = 0.27 m, just outside the
    // torso's half width of 0.25 m.
    for (float side : {-1.0f, 1.0f}) {
        SceneObject& arm =
            part(model, side < 0 ? "Arm L" : "Arm R", Shape::Box, body,
                 {side * 0.34f, 1.15f, hunch}, {0.14f, 0.6f, 0.14f}, Kind::Limb, 0.5f);
        // Zombies reach forward; soldiers hold the rifle.
        arm.transform().setLocalRotation(Quat::euler(zombie ? 80.0f : 50.0f, 0, 0));
    }
    // Zombies have to come close: their run of 2.4 m/s is slower than the player's default walk of
    // 4 m/s, yet faster than the crouched 2 m/s.
    if (zombie) {
        ai.attackRange = 1.5f;
        ai.walkSpeed = 1.2f;
        ai.runSpeed = 2.4f;
        ai.attackInterval = 1.2f;
        ai.viewAngle = 200.0f;
        damage.hitPoints = 120;
        gun.melee = true;
        gun.damage = 15;
    } else {
        SceneObject& rifle = model.createChild("Gun");
        solid(rifle, Shape::Box, Color::hex(kGunMetal), {0.15f, 1.2f, 0.35f}, {0.07f, 0.09f, 0.7f});
        SceneObject& muzzle = rifle.createChild("Muzzle");
        // Scaled by the rifle's length of 0.7, this is 0.385 m from its centre, a little beyond
        // the barrel's end at 0.35 m.
        muzzle.transform().setLocalPosition({0, 0, 0.55f});
        gun.muzzle = &muzzle;
        ai.attackRange = 25.0f;
        damage.hitPoints = 100;
        gun.damage = 10;
    }
}

// --- the player ------------------------------------------------------------------------------

WeaponBehaviour& weapon(SceneObject& rack, std::string name, Color colour, Vec3 size) {
    // Copies the name, which is still needed for the display name below.
    SceneObject& o = rack.createChild(name);
    // The box is a child of its own, so its scale does not reach the muzzle beside it.
    SceneObject& look = o.createChild("View Model");
    solid(look, MeshRenderer::Shape::Box, colour, {0, 0, 0}, size)
        .getComponent<MeshRenderer>()
        ->viewModel = true;
    look.getComponent<MeshRenderer>()->castShadows = false;
    SceneObject& muzzle = o.createChild("Muzzle");
    // In metres, since the parent is not scaled: a 0.7 m rifle has its muzzle at 0.37 m, 2 cm in
    // front of the box.
    muzzle.transform().setLocalPosition({0, 0.02f, size.z * 0.5f + 0.02f});
    auto& w = o.addComponent<WeaponBehaviour>();
    w.displayName = std::move(name);
    // Weapons are owned from the start unless the caller takes this back, as the sniper rifle
    // does.
    w.haveWeapon = true;
    return w;
}

// Hangs the weapon rack on the camera, so the weapons follow the view, and fills the manager's
// list. Settings not assigned here stay at the defaults of WeaponBehaviour.
WeaponsManager& arm(SceneObject& camera) {
    SceneObject& rack = camera.createChild("Weapons");
    rack.transform().setLocalPosition({0.22f, -0.22f, 0.45f});
    auto& manager = rack.addComponent<WeaponsManager>();
    rack.addComponent<WeaponEffects>();

    WeaponBehaviour& knife = weapon(rack, "Knife", Color::hex(0x9a9a9a), {0.03f, 0.03f, 0.3f});
    knife.isMelee = true;
    knife.range = 1.8f;
    knife.damage = 55;
    knife.fireRate = 0.45f;
    knife.automatic = false;
    knife.aimFieldOfView = 0;
    // The knife uses no ammunition, so all three counts are zero.
    knife.magazineSize = knife.bulletsInMagazine = knife.ammo = 0;

    WeaponBehaviour& grenades =
        weapon(rack, "Grenades", Color::hex(0x4b5320), {0.08f, 0.08f, 0.08f});
    grenades.isGrenade = true;
    grenades.ammo = 3;
    grenades.automatic = false;
    grenades.aimFieldOfView = 0;

    WeaponBehaviour& sniper =
        weapon(rack, "Sniper Rifle", Color::hex(0x3b3b35), {0.05f, 0.08f, 0.9f});
    sniper.haveWeapon = false;  // handed out by a mission
    sniper.magazineSize = sniper.bulletsInMagazine = 5;
    sniper.ammo = 20;
    sniper.automatic = false;
    sniper.fireRate = 1.2f;
    sniper.damage = 90;
    sniper.spread = 2.5f;
    sniper.aimSpreadFactor = 0.02f;
    sniper.aimFieldOfView = 18;
    sniper.recoil = 4;
    sniper.range = 400;
    sniper.reloadTime = 2.6f;
    sniper.shotSound = "shot_sniper";

    WeaponBehaviour& pistol =
        weapon(rack, "Service Pistol", Color::hex(0x333333), {0.04f, 0.1f, 0.2f});
    pistol.magazineSize = pistol.bulletsInMagazine = 12;
    pistol.ammo = 48;
    pistol.automatic = false;
    pistol.fireRate = 0.15f;
    pistol.damage = 25;
    pistol.spread = 0.8f;
    pistol.range = 60;
    pistol.reloadTime = 1.4f;
    pistol.recoil = 1.5f;
    pistol.shotSound = "shot_pistol";

    WeaponBehaviour& rifle =
        weapon(rack, "Assault Rifle", Color::hex(0x2f332a), {0.06f, 0.1f, 0.7f});
    rifle.magazineSize = rifle.bulletsInMagazine = 30;
    rifle.ammo = 120;
    rifle.fireRate = 0.1f;
    rifle.damage = 22;
    rifle.spread = 1.2f;
    rifle.range = 120;
    rifle.reloadTime = 2.0f;

    // The order here gives the weapons their indices, from the knife at 0 to the assault rifle at
    // 4.
    for (WeaponBehaviour* w : {&knife, &grenades, &sniper, &pistol, &rifle})
        manager.weapons.push_back(w);
    // Index of the assault rifle; it has to follow when a weapon is inserted before it.
    manager.firstWeapon = 4;
    return manager;
}

// Assembles the player from the feet up: the root holds input, movement, character and capsule,
// and the lean proxy and the camera are its children. The movement comes before the capsule and
// the children because its fields supply their sizes and heights.
void buildPlayer(Scene& scene, const ArenaOptions& options) {
    SceneObject& player = scene.createObject("Player");
    player.setTag("Player");
    player.setLayer(kPlayerLayer);
    player.transform().setPosition(options.playerStart);
    auto& input = player.addComponent<PlayerInput>();
    (void)input;
    auto& movement = player.addComponent<PlayerMovement>();
    auto& character = player.addComponent<PlayerCharacter>();
    character.invulnerable = options.playerInvulnerable;
    // The same radius, height and centre that PlayerMovement gives the capsule for the standing
    // pose.
    auto& body = player.addComponent<CapsuleCollider>(movement.radius, movement.standHeight,
                                                      Vec3{0, movement.standHeight * 0.5f, 0});
    movement.body = &body;

    SceneObject& lean = player.createChild("Lean Proxy");
    lean.setLayer(kLeanLayer);
    // The height at which updateLean() holds the proxy: 0.1 m below the eye, 1.55 m when standing.
    lean.transform().setLocalPosition({0, movement.standEye - 0.1f, 0});
    // Matches the 0.2 m that updateLean() keeps free beside a wall, so the sphere at full reach
    // touches the wall without entering it.
    lean.addComponent<SphereCollider>(0.2f);
    lean.addComponent<LeanColliderDamage>().player = &character;
    movement.leanProxy = &lean;

    SceneObject& camera = player.createChild("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setLocalPosition({0, movement.standEye, 0});
    auto& lens = camera.addComponent<Camera>();
    lens.fieldOfView = 65;
    // Fog starts one arena width away. The diagonal is about 1.41 widths, so inside the walls only
    // views towards far corners reach into it.
    lens.fogStart = options.size;
    lens.fogEnd = options.size * 4;
    camera.addComponent<CameraControl>().player = &player;

    WeaponsManager& weapons = arm(camera);
    character.weaponObject = &weapons.object();
}

// --- the level -------------------------------------------------------------------------------

struct Footprint {
    // The middle of an occupied circle on the ground; clear() ignores its height.
    Vec3 centre;
    float radius;
};

// True when a circle at p overlaps none of the taken ones. Squared distances avoid a square root,
// and circles that just touch count as clear: radii of 1.4 and 0.6 need centres 2 m apart.
bool clear(const std::vector<Footprint>& taken, Vec3 p, float radius) {
    return std::none_of(taken.begin(), taken.end(), [&](const Footprint& f) {
        const float dx = f.centre.x - p.x, dz = f.centre.z - p.z;
        const float r = f.radius + radius;
        return dx * dx + dz * dz < r * r;
    });
}

// Builds the floor and walls, then scatters cover and props by drawing random points and rejecting
// those that overlap a taken circle. Each object placed adds its own circle, which placeEnemies()
// relies on later.
void buildLevel(Scene& scene, const ArenaOptions& options, Random& random,
                std::vector<Footprint>& taken) {
    SceneObject& level = scene.createObject("Level");
    const float s = options.size;
    const float h = s * 0.5f;
    // Centred 0.1 m down with a thickness of 0.2 m, so the walking surface is at y = 0.
    block(scene, &level, "Floor", {0, -0.1f, 0}, {s, 0.2f, s}, kGround);
    constexpr float kWall = 3.0f, kThick = 0.5f;
    // The inner faces of the walls lie exactly on the arena's edge. The north and south walls are
    // longer by two thicknesses to close the corners.
    block(scene, &level, "Wall North", {0, kWall * 0.5f, h + kThick * 0.5f},
          {s + 2 * kThick, kWall, kThick}, kConcrete);
    block(scene, &level, "Wall South", {0, kWall * 0.5f, -h - kThick * 0.5f},
          {s + 2 * kThick, kWall, kThick}, kConcrete);
    block(scene, &level, "Wall East", {h + kThick * 0.5f, kWall * 0.5f, 0}, {kThick, kWall, s},
          kConcrete);
    block(scene, &level, "Wall West", {-h - kThick * 0.5f, kWall * 0.5f, 0}, {kThick, kWall, s},
          kConcrete);

    if (options.dividingWall) {
        // Across the middle, with a 3 m gap a quarter of the way in from each side.
        const float gap = 3.0f;
        // For a 40 m arena the gap is centred at 10 m and both inner and outer are 8.5 m: wall
        // from the middle to 8.5, opening to 11.5, wall again to 20. The pieces have a positive
        // length only when the arena is wider than 6 m.
        const float gapCentre = s * 0.25f;
        const float inner = gapCentre - gap * 0.5f;        // from the middle to the gap
        const float outer = h - (gapCentre + gap * 0.5f);  // from the gap to the side wall
        block(scene, &level, "Divider Middle", {0, kWall * 0.5f, 0}, {2 * inner, kWall, kThick},
              kConcreteDark);
        block(scene, &level, "Divider East", {h - outer * 0.5f, kWall * 0.5f, 0},
              {outer, kWall, kThick}, kConcreteDark);
        block(scene, &level, "Divider West", {-h + outer * 0.5f, kWall * 0.5f, 0},
              {outer, kWall, kThick}, kConcreteDark);
        // Keeps the openings passable: a cover box, tested with a radius of 1.5 m, stays at least
        // 4.5 m from the middle of a gap.
        taken.push_back({{gapCentre, 0, 0}, gap});
        taken.push_back({{-gapCentre, 0, 0}, gap});
        // Circles of 1.5 m every 2 m overlap into a strip along the wall, so nothing is placed
        // inside it.
        for (float x = -h; x <= h; x += 2.0f)
            taken.push_back({{x, 0, 0}, 1.5f});
    }
    // Reserved even when no player is built, so switching the player off does not change the
    // layout. Cover stays 4.5 m away and enemies 3.6 m.
    taken.push_back({options.playerStart, 3.0f});

    // i counts boxes placed and tries counts points drawn. A crowded arena ends up with fewer
    // boxes instead of looping for ever.
    for (int i = 0, tries = 0; i < options.coverBoxes && tries < 400; ++tries) {
        // Braces evaluate from left to right, so x is drawn before z and a seed gives the same
        // point each time. The 2 m margin keeps the point off the outer walls.
        const Vec3 p{random.range(-h + 2, h - 2), 0, random.range(-h + 2, h - 2)};
        if (!clear(taken, p, 1.5f)) continue;
        // Every third box placed, at i = 2, 5, 8 and so on, is a row of sandbags.
        const bool sandbags = i % 3 == 2;
        const Vec3 size = sandbags ? Vec3{2.4f, 0.9f, 0.6f} : Vec3{1.2f, 1.2f, 1.2f};
        const float yaw = static_cast<float>(random.range(0, 6)) * 15.0f;
        block(scene, &level, sandbags ? "Sandbags" : "Crate", {p.x, size.y * 0.5f, p.z}, size,
              sandbags ? kSandbag : kCrate, yaw);
        // Covers the box at any yaw: half the diagonal of the sandbags, the longer shape, is about
        // 1.24 m.
        taken.push_back({p, 1.4f});
        ++i;
    }

    if (!options.props) return;
    for (int i = 0, tries = 0; i < 4 && tries < 200; ++tries) {
        const Vec3 p{random.range(-h + 2, h - 2), 0, random.range(-h + 2, h - 2)};
        if (!clear(taken, p, 1.0f)) continue;
        // Drums and crates take turns, so a full set of four has two of each.
        if (i % 2 == 0) {
            SceneObject& drum = scene.createObject("Fuel Drum", &level);
            solid(drum, MeshRenderer::Shape::Cylinder, Color::hex(kDrum), {p.x, 0.5f, p.z},
                  {0.6f, 1.0f, 0.6f});
            // In local units again: the drum's scale of 0.6 makes the radius 0.3 m.
            drum.addComponent<CapsuleCollider>(0.5f, 1.0f);
            drum.addComponent<ExplosiveObject>();
        } else {
            SceneObject& crate =
                block(scene, &level, "Supply Crate", {p.x, 0.4f, p.z}, {0.8f, 0.8f, 0.8f}, kCrate);
            crate.addComponent<BreakableObject>().hitPoints = 40;
        }
        taken.push_back({p, 0.8f});
        ++i;
    }
}

// Puts enemies in the northern half, at least 3 m beyond the middle line, and turns them south. It
// runs after buildLevel() so that the circles of walls, cover and props are already taken.
void placeEnemies(Scene& scene, const ArenaOptions& options, Random& random,
                  std::vector<Footprint>& taken) {
    const std::vector<TemplateRef>& given = options.enemyTemplates;
    const float h = options.size * 0.5f;
    // Allows 50 draws per enemy on average; when they run out, fewer enemies appear.
    for (int i = 0, tries = 0; i < options.enemies && tries < options.enemies * 50; ++tries) {
        const Vec3 p{random.range(-h + 2, h - 2), 0, random.range(3.0f, h - 2)};
        if (!clear(taken, p, 0.6f)) continue;
        // Without given templates the zombies option decides. With them each enemy costs one more
        // random draw, so the same seed then leads to other positions from the second enemy on.
        const TemplateRef enemy =
            given.empty()
                ? arenaEnemyTemplate(options.zombies)
                : given[static_cast<std::size_t>(random.range(static_cast<int>(given.size())))];
        scene.instantiate(enemy, p, Quat::euler(0, 180, 0));
        taken.push_back({p, 0.5f});
        ++i;
    }
}

}  // namespace

// Both templates are made on the first call, whichever is asked for, and later calls reuse them.
TemplateRef arenaEnemyTemplate(bool zombie) {
    static const TemplateRef soldier =
        makeTemplate("Soldier", [](SceneObject& root) { buildEnemy(root, false); });
    static const TemplateRef walker =
        makeTemplate("Zombie", [](SceneObject& root) { buildEnemy(root, true); });
    return zombie ? walker : soldier;
}

void buildArena(Scene& scene, const ArenaOptions& options) {
    Random random(options.seed);
    std::vector<Footprint> taken;
    if (options.bakeNavigation) {
        SceneObject& nav = scene.createObject("Navigation");
        nav.addComponent<NavBaker>();
    }
    SceneObject& sun = scene.createObject("Sun");
    sun.transform().setRotation(Quat::euler(50, -30, 0));
    sun.addComponent<Light>();
    // Has to come before placeEnemies(), because it fills the list of taken circles. buildPlayer()
    // draws no random numbers, so its place in between does not affect the layout.
    buildLevel(scene, options, random, taken);
    if (options.player) {
        buildPlayer(scene, options);
        SceneObject& hud = scene.createObject("HUD");
        hud.addComponent<Canvas>();
        hud.createChild("Damage Indicator").addComponent<DamageIndicator>();
    }
    placeEnemies(scene, options, random, taken);
}

void registerArenaScene(SceneList& scenes, int buildIndex, std::string name, ArenaOptions options) {
    // The options are captured by value, so the scene can be built long after the caller's copy is
    // gone, and each build starts again from the same seed.
    scenes.add(buildIndex, std::move(name),
               [options](Scene& scene) { buildArena(scene, options); });
}

}  // namespace sl
