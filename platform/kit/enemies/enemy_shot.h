#pragma once

#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/physics/physics.h"

namespace sl {

class EnemyAI;
class Engine;
class PlayerMovement;
class SceneObject;
class Transform;
class WeaponEffects;

// An enemy's shot, whoever's weapon fires it (the game's enemy attack, the kit's stand-in):
// one ray, the first hit in query order that is not the shooter's own, and what that hit does
// by the layer of the collider's object:
//
//   layer       receivers, in this order, with the drawn amount        impacts  indicator
//   0 props     falling object; then breakable, explosive or mine      yes      no
//   11 player   player character (melee flag); then lean receiver      no       player took it
//   13 enemies  enemy damage; then body-part damage                     yes      a part took it
//   20 lean     player character (melee flag); then lean receiver      no       no
//   any other   nothing                                                yes      no
//
// A rigid body hit is pushed first; the indicator shows the shooter twice, in the default
// colour and then in red.
struct EnemyShot {
    SceneObject* shooter = nullptr;  // its colliders let the ray through; the attacker
    Vec3 origin{};
    Vec3 direction{};  // unit, or zero
    float length = 0;  // a shot never reaches past its aim point
    LayerMask mask = kDefaultRaycastLayers;
    float damage = 10;  // a hit deals a random amount from this to twice this
    float force = 20;   // push on a rigid body hit: direction x force / (fixed step x 100)
    bool melee = false;
    WeaponEffects* effects = nullptr;  // tracers and impacts; none without
    std::optional<Vec3> tracerFrom{};  // where the tracer starts; no tracer without
};

struct ShotOutcome {
    bool hit = false;          // the ray met something that is not the shooter's own
    bool damageDrawn = false;  // ... with a collider: `amount` was drawn and dealt by layer
    float amount = 0;
    int layer = -1;          // the layer of the hit collider's object
    bool damaged = false;    // a receiver on that object took the amount
    bool indicated = false;  // the damage-direction indicator was shown
};

// Draws the tracer, casts the ray collecting every hit into `hits` (in query order) and
// resolves the first that is not the shooter's own.
ShotOutcome fireEnemyShot(Engine& engine, const EnemyShot& shot, std::vector<RaycastHit>& hits);

// The first of `hits`, in their order, whose transform is neither `shooter` nor below it.
const RaycastHit* firstHitPast(const std::vector<RaycastHit>& hits, const Transform& shooter);

// What the shot does to `hit`: the push, the impact, the amount drawn and dealt by layer, the
// indicator.
ShotOutcome resolveEnemyShot(Engine& engine, const EnemyShot& shot, const RaycastHit& hit);

// What an enemy's weapon works with on the player's side: the player (through the main
// camera's camera control), its movement (crouched, prone, the lean proxy), and the weapon
// effects on the player character's weapon object, which draw the enemies' tracers and
// impacts too.
struct PlayerRefs {
    Ref<SceneObject> player;
    Ref<PlayerMovement> movement;
    Ref<WeaponEffects> effects;
};

PlayerRefs findPlayerRefs(const Engine& engine, const EnemyAI* ai);

}  // namespace sl
