/*
 * Builds the four enemy templates from one table of numbers. A template's builder looks up its row
 * with specOf and passes it to buildEnemy, which puts the body, AI, damage and attack on the root
 * and then has buildModel hang the figure below it. The body parts point back to the root's damage
 * and AI, so those two are made before the model. The figure's animator supplies the leg lengths
 * and collects the joints as the limbs are made. Soldiers get their rifle last, because it hangs
 * from the finished upper body.
 */
#include "content/enemies.h"

#include "_Scripts/DisappearEnemy.h"
#include "content/components/MissionDifficulty.h"
#include "content/geometry.h"
#include "content/palette.h"
#include "enemy/NPCAttack.h"
#include "platform/core/mesh_renderer.h"
#include "platform/core/object.h"
#include "platform/kit/enemies/body_part_damage.h"
#include "platform/kit/enemies/enemy_ai.h"
#include "platform/kit/enemies/enemy_damage.h"
#include "platform/kit/enemies/figure_animator.h"
#include "platform/kit/hud/world_marker.h"
#include "platform/kit/layers.h"
#include "platform/media/animator.h"
#include "platform/media/audio_source.h"
#include "platform/media/sound_bank.h"
#include "platform/physics/physics.h"
#include "platform/ui/binding.h"

namespace sl::content {
namespace {

namespace p = palette;
using Kind = BodyPartDamage::Kind;
using Shape = MeshRenderer::Shape;

// How one enemy type looks, moves and fights (numbers from the game's design notes).
struct EnemySpec {
    EnemyKind kind;
    float hitPoints;
    // Movement and senses.
    float walkSpeed, runSpeed, attackRange, attackInterval, viewAngle, eyeHeight;
    // Weapon: shots per burst, the random extra (0 .. randomShots - 1), base damage, spread.
    int burstShots, randomShots;
    float damage, inaccuracy;
    // Look: body (torso, arms), legs, head, build (width of the torso) and hunch (degrees the
    // upper body leans forward).
    unsigned body, legs, head;
    float build, hunch;
};

// The enum's value is the row number, so the rows must stand in the order of EnemyKind: Walker is
// 2 and takes the third row. A new kind needs its row here, in the same place as in the enum.
const EnemySpec& specOf(EnemyKind kind) {
    static const EnemySpec specs[] = {
        {EnemyKind::Rifleman, 100, 1.8f, 4.0f, 25.0f, 2.0f, 150, 1.6f, 3, 3, 10, 0.5f, p::kOlive,
         p::kKhaki, p::kSkin, 0.5f, 0},
        {EnemyKind::Gunner, 150, 1.5f, 3.4f, 30.0f, 2.4f, 150, 1.6f, 5, 4, 10, 0.9f, 0x4d5f2a,
         0x9c8c5e, p::kSkin, 0.62f, 0},
        {EnemyKind::Walker, 120, 1.0f, 1.7f, 1.5f, 1.3f, 220, 1.45f, 1, 0, 15, 0.5f,
         p::kZombieCloth, p::kTornRed, p::kZombieSkin, 0.48f, 24},
        {EnemyKind::Runner, 80, 2.2f, 5.2f, 1.5f, 0.9f, 220, 1.4f, 1, 0, 15, 0.5f, p::kZombieSkin,
         p::kTornRed, p::kZombieSkin, 0.42f, 32},
    };
    return specs[static_cast<int>(kind)];
}

// Makes a drawn part without a collider. Position and size are in the parent's space: below a
// joint, which has no scale, they are plain lengths, but below a scaled part such as the torso
// they are shares of that part's size.
SceneObject& piece(SceneObject& parent, std::string name, Shape shape, unsigned colour,
                   Vec3 position, Vec3 size) {
    SceneObject& o = parent.createChild(std::move(name));
    o.transform().setLocalPosition(position);
    o.transform().setLocalScale(size);
    o.addComponent<MeshRenderer>(shape, Color::hex(colour)).surface = geometry::surfaceFor(colour);
    return o;
}

// A hit zone: drawn, solid on the enemy layer, tagged as flesh for the crosshair.
SceneObject& bodyPart(SceneObject& parent, std::string name, Shape shape, unsigned colour,
                      Vec3 position, Vec3 size, Kind kind, float multiplier, EnemyDamage& owner,
                      EnemyAI& ai) {
    SceneObject& o = piece(parent, std::move(name), shape, colour, position, size);
    // The colliders are given in the shape's unit size and rely on the object's scale: at the
    // head's size of 0.3 a radius of 0.5 comes to 0.15.
    if (shape == Shape::Sphere) {
        o.addComponent<SphereCollider>(0.5f);
    } else {
        o.addComponent<BoxCollider>();
    }
    auto& part = o.addComponent<BodyPartDamage>();
    part.kind = kind;
    part.damageMultiplier = multiplier;
    // Every part of an enemy points to the same owner, so head, torso and limbs share one set of
    // hit points and differ only in kind and multiplier.
    part.owner = &owner;
    part.ai = &ai;
    o.setLayer(kEnemyLayer);
    o.setTag("Flesh");
    return o;
}

// Torn red patches on a zombie's clothes: small flat boxes just proud of the surface.
void tears(SceneObject& torso) {
    // The torso's faces lie 0.5 from its centre in its own space. A tear centred at z -0.51 and
    // 0.04 deep runs from -0.49 to -0.53, so it is half sunk and shares no plane with the torso,
    // which would flicker.
    piece(torso, "Tear", Shape::Box, p::kTornRed, {0.2f, -0.15f, -0.51f}, {0.35f, 0.3f, 0.04f});
    piece(torso, "Tear", Shape::Box, p::kTornRed, {-0.25f, 0.2f, 0.51f}, {0.3f, 0.25f, 0.04f});
    piece(torso, "Rag", Shape::Box, p::kZombieCloth, {0.3f, -0.55f, 0.2f}, {0.3f, 0.18f, 0.9f});
}

// An empty pivot without scale. Limbs hang from these and not from each other's boxes, since a
// child of a scaled box would be stretched with it.
SceneObject& joint(SceneObject& parent, std::string name, Vec3 position) {
    SceneObject& o = parent.createChild(std::move(name));
    o.transform().setLocalPosition(position);
    return o;
}

// The soldier's kit over the uniform: a vest with pouches and a belt.
void gear(SceneObject& torso) {
    // Sizes just above 1 make the vest stand out from the torso: for a Rifleman, 1.06 of a 0.5
    // wide torso is 0.53, or 0.015 more on each side.
    piece(torso, "Vest", Shape::Box, p::kArmyGreenDark, {0, 0.08f, 0}, {1.06f, 0.62f, 1.12f});
    // A pouch runs from z 0.525 to 0.675, so it starts inside the vest, whose front is at 0.56,
    // and no gap shows behind it.
    for (float x : {-0.22f, 0.0f, 0.22f})
        piece(torso, "Pouch", Shape::Box, p::kKhaki, {x, -0.12f, 0.6f}, {0.17f, 0.2f, 0.15f});
    piece(torso, "Belt", Shape::Box, p::kWoodDark, {0, -0.46f, 0}, {1.04f, 0.08f, 1.06f});
}

// An arm from the shoulder joint: upper and lower arm (both hit zones) and a hand.
void arm(SceneObject& upper, const EnemySpec& s, float side, FigureAnimator& figure,
         EnemyDamage& damage, EnemyAI& ai) {
    const bool zombie = isZombie(s.kind);
    const int i = side < 0 ? FigureAnimator::kLeft : FigureAnimator::kRight;
    const char* tag = side < 0 ? " L" : " R";
    // The shoulder follows the build. A Rifleman's is at 0.5 * 0.5 + 0.08 = 0.33, and with an arm
    // 0.14 wide its inner side is at 0.26, just clear of the torso's side at 0.25.
    SceneObject& shoulder =
        joint(upper, std::string("Shoulder") + tag, {side * (s.build * 0.5f + 0.08f), 0.55f, 0});
    // A zombie's arms are bare, so they take the colour of the head.
    const unsigned sleeve = zombie ? s.head : s.body;
    bodyPart(shoulder, std::string("Arm") + tag, Shape::Box, sleeve, {0, -0.15f, 0},
             {0.14f, 0.32f, 0.14f}, Kind::Limb, 0.5f, damage, ai);
    // The upper arm ends 0.31 below the shoulder and the forearm starts 0.01 above this elbow at
    // 0.3, so the two overlap by 0.02 and the arm shows no gap.
    SceneObject& elbow = joint(shoulder, std::string("Elbow") + tag, {0, -0.3f, 0});
    bodyPart(elbow, std::string("Forearm") + tag, Shape::Box, zombie ? s.head : s.body,
             {0, -0.14f, 0}, {0.12f, 0.3f, 0.12f}, Kind::Limb, 0.5f, damage, ai);
    piece(elbow, std::string("Hand") + tag, Shape::Box, s.head, {0, -0.33f, 0.01f},
          {0.09f, 0.1f, 0.1f});
    if (zombie && side > 0)
        piece(elbow, "Torn Sleeve", Shape::Box, p::kTornRed, {0, -0.04f, 0}, {0.14f, 0.1f, 0.14f});
    // The animator gets the pivots, not the boxes, so turning a shoulder carries the elbow,
    // forearm and hand along.
    figure.joints.shoulder[static_cast<std::size_t>(i)] = &shoulder;
    figure.joints.elbow[static_cast<std::size_t>(i)] = &elbow;
}

// A leg from the hip joint: thigh and shin (both hit zones) and a boot.
void leg(SceneObject& model, const EnemySpec& s, float side, FigureAnimator& figure,
         EnemyDamage& damage, EnemyAI& ai) {
    const bool zombie = isZombie(s.kind);
    const int i = side < 0 ? FigureAnimator::kLeft : FigureAnimator::kRight;
    const char* tag = side < 0 ? " L" : " R";
    // Legs hang from the model and not from the upper body, so a zombie's hunch leaves them
    // upright. The hip's height comes from the animator, which must therefore exist already.
    SceneObject& hip = joint(model, std::string("Hip") + tag, {side * 0.13f, figure.hipHeight, 0});
    // The leg boxes have fixed sizes, while the knee and the boot are placed by the animator's
    // thigh and shin lengths. A change to those lengths needs the boxes changed with it.
    bodyPart(hip, std::string("Leg") + tag, Shape::Box, s.legs, {0, -0.22f, 0},
             {0.2f, 0.46f, 0.22f}, Kind::Limb, 0.5f, damage, ai);
    SceneObject& knee = joint(hip, std::string("Knee") + tag, {0, -figure.thigh, 0});
    bodyPart(knee, std::string("Shin") + tag, Shape::Box, s.legs, {0, -0.19f, 0},
             {0.17f, 0.4f, 0.19f}, Kind::Limb, 0.5f, damage, ai);
    // The boot is 0.09 high, so raising its centre by half of that puts the sole exactly one shin
    // length below the knee.
    piece(knee, std::string("Boot") + tag, Shape::Box, zombie ? p::kZombieCloth : p::kTyre,
          {0, -figure.shin + 0.045f, 0.05f}, {0.17f, 0.09f, 0.3f});
    figure.joints.hip[static_cast<std::size_t>(i)] = &hip;
    figure.joints.knee[static_cast<std::size_t>(i)] = &knee;
}

void buildModel(SceneObject& model, const EnemySpec& s, EnemyDamage& damage, EnemyAI& ai) {
    const bool zombie = isZombie(s.kind);
    // Added before any limb, because leg reads its lengths and both arm and leg store their joints
    // in it.
    auto& figure = model.addComponent<FigureAnimator>();
    figure.zombie = zombie;
    figure.hunch = s.hunch;
    figure.damage = &damage;
    // The upper body pivots at the hips, so a zombie's hunch carries its head and arms along.
    SceneObject& upper = model.createChild("Upper Body");
    upper.transform().setLocalPosition({0, figure.hipHeight, 0});
    // A positive angle leans forward. At the Walker's 24 degrees a point 0.78 above the hips, the
    // height of the head, moves about 0.32 forward and sinks about 0.07.
    upper.transform().setLocalRotation(Quat::euler(s.hunch, 0, 0));
    figure.joints.spine = &upper;

    SceneObject& torso = bodyPart(upper, "Torso", Shape::Box, s.body, {0, 0.31f, 0},
                                  {s.build, 0.62f, 0.3f}, Kind::Torso, 1, damage, ai);
    if (zombie)
        tears(torso);
    else
        gear(torso);
    // The head counts with a multiplier of 4, against 1 for the torso and 0.5 for limbs.
    SceneObject& head = bodyPart(upper, "Head", Shape::Sphere, s.head, {0, 0.78f, 0.02f},
                                 {0.3f, 0.3f, 0.3f}, Kind::Head, 4, damage, ai);
    figure.joints.head = &head;
    // The unit cylinder is 2 tall, so a scale of 0.08 gives a neck from 0.56 to 0.72. It reaches
    // into both the torso, which ends at 0.62, and the head, which starts at 0.63.
    piece(upper, "Neck", Shape::Cylinder, s.head, {0, 0.64f, 0.01f}, {0.12f, 0.08f, 0.12f});
    if (!zombie) {
        // Helmet, rim, jaw and hair are drawn only; the head's sphere remains the hit zone beneath
        // them.
        piece(head, "Helmet", Shape::Sphere, p::kHelmet, {0, 0.25f, 0}, {1.12f, 0.62f, 1.12f});
        piece(head, "Helmet Rim", Shape::Cylinder, p::kHelmet, {0, 0.14f, 0.02f},
              {1.2f, 0.06f, 1.22f});
    } else {
        piece(head, "Jaw", Shape::Box, p::kTornRed, {0, -0.3f, 0.38f}, {0.5f, 0.15f, 0.2f});
        piece(head, "Hair", Shape::Sphere, p::kZombieCloth, {0, 0.22f, -0.08f}, {0.9f, 0.5f, 0.9f});
    }
    for (float side : {-1.0f, 1.0f})
        arm(upper, s, side, figure, damage, ai);
    for (float side : {-1.0f, 1.0f})
        leg(model, s, side, figure, damage, ai);
}

// The soldier's rifle, with the flash at its tip hidden until a shot.
MeshRenderer& buildRifle(SceneObject& upper, const EnemySpec& s) {
    const float length = s.kind == EnemyKind::Gunner ? 0.95f : 0.75f;
    // The gun hangs from the upper body and not from a hand, so it turns with the spine and not
    // with the arms.
    SceneObject& gun =
        piece(upper, "Gun", Shape::Box, p::kGunMetal, {0.12f, 0.42f, 0.32f}, {0.07f, 0.1f, length});
    // As a child of the scaled gun the flash is placed in shares of it: 0.55 is just past the
    // front end at 0.5, whatever the gun's length. On a Rifleman's gun it measures about 0.17 by
    // 0.18 by 0.26.
    SceneObject& flash = piece(gun, "Muzzle Flash", Shape::Sphere, p::kMuzzleFlash, {0, 0, 0.55f},
                               {2.4f, 1.8f, 0.35f});
    auto* mesh = flash.getComponent<MeshRenderer>();
    mesh->material = MeshRenderer::Material::Emissive;
    mesh->castShadows = false;
    // Only the renderer is switched off, not the object; the attack and the animator are both
    // handed this renderer.
    mesh->setEnabled(false);
    return *mesh;
}

void buildEnemy(SceneObject& root, const EnemySpec& s) {
    const bool zombie = isZombie(s.kind);
    root.setTag("Enemy");
    root.setLayer(kEnemyLayer);
    // One kinematic body carries all the body parts: the physics world then follows one
    // moving body per enemy instead of every part on its own.
    auto& carrier = root.addComponent<RigidBody>();
    carrier.isKinematic = true;
    carrier.useGravity = false;

    // The references to the AI, damage and attack are kept while more components are added, so
    // addComponent must leave earlier components where they are in memory.
    auto& ai = root.addComponent<EnemyAI>();
    ai.walkSpeed = s.walkSpeed;
    ai.runSpeed = s.runSpeed;
    ai.attackRange = s.attackRange;
    ai.attackInterval = s.attackInterval;
    ai.viewAngle = s.viewAngle;
    ai.eyeHeight = s.eyeHeight;
    ai.sightMask = layerBit(kPropLayer) | layerBit(kPlayerLayer) | layerBit(kEnemyLayer) |
                   layerBit(kLeanLayer);

    auto& damage = root.addComponent<EnemyDamage>();
    damage.hitPoints = s.hitPoints;
    damage.ai = &ai;
    auto& bookkeeping = root.addComponent<game::DisappearEnemy>();
    bindEvent(damage.died, bookkeeping, &game::DisappearEnemy::OnDie);

    auto& attack = root.addComponent<game::NPCAttack>();
    attack.burstShots = s.burstShots;
    attack.randomShots = s.randomShots;
    attack.damage = s.damage;
    attack.inaccuracy = s.inaccuracy;
    attack.isMeleeAttack = zombie;
    attack.firesnd = SoundBank::get(zombie ? "melee" : "shot_enemy");
    attack.reloadsnd = SoundBank::get("reload");
    // Soldiers keep the attack component's own defaults for clip, ammo and fire rate; only zombies
    // replace them here.
    if (zombie) {
        // A blow never runs out.
        attack.bulletsPerClip = 100000;
        attack.ammo = 0;
        attack.fireRate = 0.5f;
    }
    // The AI's attack event is what calls Fire, so the two components meet only through this
    // binding.
    bindEvent(ai.attack, attack, &game::NPCAttack::Fire);
    // Made after the AI and the attack because it holds both.
    auto& skill = root.addComponent<MissionDifficulty>();
    skill.ai = &ai;
    skill.attack = &attack;

    auto& voice = root.addComponent<AudioSource>();
    voice.spatialBlend = 1;
    voice.maxDistance = 80;

    auto& marker = root.addComponent<WorldMarker>();
    marker.colour = zombie ? Color(0.75f, 0.9f, 0.55f, 0.9f) : Color(1.0f, 0.25f, 0.2f, 0.9f);

    SceneObject& model = root.createChild("Model");
    model.addComponent<Animator>();
    ai.animatedModel = &model;
    damage.model = &model;
    buildModel(model, s, damage, ai);

    damage.disableOnDeath.push_back(Ref<Component>(&attack));
    if (!zombie) {
        // The name must match the one buildModel gives the object, which has to exist by now.
        // Zombies skip this step and have no flash.
        MeshRenderer& flash = buildRifle(*model.find("Upper Body"), s);
        attack.muzzleFlash = &flash;
        model.getComponent<FigureAnimator>()->muzzleFlash = &flash;
        damage.disableOnDeath.push_back(Ref<Component>(&flash));
    }
}

}  // namespace

// The name is also the last part of the library path, as in "WarZone_NPC/Runner", so a changed
// string changes the path the template is registered under.
const char* enemyName(EnemyKind kind) {
    switch (kind) {
        case EnemyKind::Rifleman:
            return "Rifleman";
        case EnemyKind::Gunner:
            return "Gunner";
        case EnemyKind::Walker:
            return "Walker";
        case EnemyKind::Runner:
            return "Runner";
    }
    // Reached only by a value outside the four kinds.
    return "Enemy";
}

// Decides between melee and rifle, and between torn clothes and army gear. A new zombie kind must
// be named here, or it is built as a soldier.
bool isZombie(EnemyKind kind) {
    return kind == EnemyKind::Walker || kind == EnemyKind::Runner;
}

// All four templates are made on the first call and shared afterwards. They are picked by the
// enum's value, so their order must match EnemyKind, as in specOf.
TemplateRef enemyTemplate(EnemyKind kind) {
    static const TemplateRef templates[] = {
        makeTemplate("Rifleman",
                     [](SceneObject& r) { buildEnemy(r, specOf(EnemyKind::Rifleman)); }),
        makeTemplate("Gunner", [](SceneObject& r) { buildEnemy(r, specOf(EnemyKind::Gunner)); }),
        makeTemplate("Walker", [](SceneObject& r) { buildEnemy(r, specOf(EnemyKind::Walker)); }),
        makeTemplate("Runner", [](SceneObject& r) { buildEnemy(r, specOf(EnemyKind::Runner)); }),
    };
    return templates[static_cast<int>(kind)];
}

std::vector<TemplateRef> soldierTemplates() {
    return {enemyTemplate(EnemyKind::Rifleman), enemyTemplate(EnemyKind::Gunner)};
}

std::vector<TemplateRef> zombieTemplates() {
    return {enemyTemplate(EnemyKind::Walker), enemyTemplate(EnemyKind::Runner)};
}

void registerEnemyTemplates(TemplateLibrary& library) {
    // The kinds are listed by hand, so a new one is not registered until it is added here.
    for (EnemyKind kind :
         {EnemyKind::Rifleman, EnemyKind::Gunner, EnemyKind::Walker, EnemyKind::Runner}) {
        library.add(std::string(kEnemyFolder) + "/" + enemyName(kind), enemyTemplate(kind));
    }
}

// Works on its own copy of the options. The zombies flag must be set before the call, and
// templates already in the options are replaced.
ArenaOptions withShippedEnemies(ArenaOptions options) {
    options.enemyTemplates = options.zombies ? zombieTemplates() : soldierTemplates();
    return options;
}

}  // namespace sl::content
