/*
 * Resolves an enemy's instant-hit shot. fireEnemyShot draws the tracer, casts one ray and passes
 * the first hit outside the shooter's own hierarchy to resolveEnemyShot, which pushes the rigid
 * body and looks up a table row by the struck object's layer. That row decides whether an impact
 * shows, which receiver function deals the damage and whether the indicator may appear. No state
 * is kept here between shots: results return in ShotOutcome, and the caller owns the hit list.
 * findPlayerRefs stands apart and gathers the player-side handles.
 */
#include "platform/kit/enemies/enemy_shot.h"

#include <algorithm>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/kit/enemies/body_part_damage.h"
#include "platform/kit/enemies/enemy_ai.h"
#include "platform/kit/enemies/enemy_damage.h"
#include "platform/kit/hud/damage_indicator.h"
#include "platform/kit/kit_scene.h"
#include "platform/kit/layers.h"
#include "platform/kit/player/camera_control.h"
#include "platform/kit/player/player_character.h"
#include "platform/kit/player/player_movement.h"
#include "platform/kit/props/damage_routing.h"
#include "platform/kit/props/lean_collider_damage.h"
#include "platform/kit/weapons/weapon_effects.h"

namespace sl {
namespace {

constexpr float kTracerDistance = -3.0f;

// What one layer's receivers took: anything at all, and the one the indicator answers to.
struct Taken {
    bool any = false;
    bool marked = false;
};

using Receivers = Taken (*)(const EnemyShot& shot, SceneObject& struck, float amount);

Taken props(const EnemyShot&, SceneObject& struck, float amount) {
    return {damageProp(struck, amount), false};
}

// The two lookups are independent: an object carrying both components takes the full amount
// through each. Only the character sets the mark, and the lean branch leaves it as it was.
Taken player(const EnemyShot& shot, SceneObject& struck, float amount) {
    Taken taken;
    if (auto* character = struck.getComponent<PlayerCharacter>()) {
        character->applyDamage(amount, &shot.shooter->transform(), shot.melee);
        taken = {true, true};
    }
    if (auto* lean = struck.getComponent<LeanColliderDamage>()) {
        lean->applyDamage(amount);
        taken.any = true;
    }
    return taken;
}

Taken enemy(const EnemyShot& shot, SceneObject& struck, float amount) {
    const Hit hit{.amount = amount,
                  .attackerPosition = shot.shooter->transform().position(),
                  .attacker = &shot.shooter->transform()};
    Taken taken;
    if (auto* damage = struck.getComponent<EnemyDamage>()) {
        damage->applyDamage(hit);
        taken.any = true;
    }
    if (auto* part = struck.getComponent<BodyPartDamage>()) {
        part->applyDamage(hit);
        taken = {true, true};
    }
    return taken;
}

Taken nothing(const EnemyShot&, SceneObject&, float) {
    return {};
}

struct LayerRow {
    int layer;
    bool impacts;  // the player's own colliders show none
    Receivers receive;
    bool indicator;  // the marked receiver taking it shows the shooter
};

// The lean layer shares the player receiver but has its indicator off, so a mark returned from
// there is ignored.
constexpr LayerRow kLayers[] = {
    {kPropLayer, true, props, false},
    {kPlayerLayer, false, player, true},
    {kEnemyLayer, true, enemy, true},
    {kLeanLayer, false, player, false},
};
// The -1 is never compared with a layer; rowOf falls back to this row once the search fails.
constexpr LayerRow kOtherLayer{-1, true, nothing, false};

const LayerRow& rowOf(int layer) {
    for (const LayerRow& row : kLayers)
        if (row.layer == layer) return row;
    return kOtherLayer;
}

}  // namespace

// The result points into `hits`, so it is good only until that vector changes. A hit with no
// transform counts as foreign; null means nothing foreign was met.
const RaycastHit* firstHitPast(const std::vector<RaycastHit>& hits, const Transform& shooter) {
    for (const RaycastHit& hit : hits) {
        if (hit.transform() && hit.transform()->isChildOf(shooter)) continue;
        return &hit;
    }
    return nullptr;
}

ShotOutcome resolveEnemyShot(Engine& engine, const EnemyShot& shot, const RaycastHit& hit) {
    ShotOutcome outcome;
    outcome.hit = true;
    if (hit.rigidBody) {
        // The floor keeps the division below finite when the step is zero. With a step of 0.02 and
        // a force of 20, the push is 20 / (0.02 * 100) = 10 times the direction.
        const float step = std::max(engine.clock().fixedDeltaTime, 1e-3f);
        hit.rigidBody->addForceAtPosition(shot.direction * shot.force / (step * 100.0f), hit.point);
    }
    // Leaves `layer` at -1 and draws no random number.
    if (!hit.collider) return outcome;
    SceneObject& struck = hit.collider->object();
    outcome.layer = struck.layer();
    const LayerRow& row = rowOf(outcome.layer);
    if (row.impacts && shot.effects)
        shot.effects->impactEffects(hit.collider, hit.point, true, shot.melee, hit.normal);
    // Drawn before the receiver is known to take it, so a wall also advances the random sequence
    // and reports an amount with `damaged` false.
    outcome.amount = engine.random().range(shot.damage, 2.0f * shot.damage);
    outcome.damageDrawn = true;
    const Taken taken = row.receive(shot, struck, outcome.amount);
    outcome.damaged = taken.any;
    if (row.indicator && taken.marked) {
        DamageIndicator::showHitFrom(*shot.shooter);
        outcome.indicated = true;
    }
    return outcome;
}

// The tracer comes before the cast, so a miss shows one too. `shooter` must be set even when
// nothing is hit, as its transform is read for the search.
ShotOutcome fireEnemyShot(Engine& engine, const EnemyShot& shot, std::vector<RaycastHit>& hits) {
    if (shot.tracerFrom && shot.effects) {
        shot.effects->bulletTracers(shot.direction, *shot.tracerFrom, kTracerDistance, 0, false);
    }
    hits = PhysicsWorld::of(engine).raycastAll(shot.origin, shot.direction, shot.length, shot.mask);
    if (const RaycastHit* first = firstHitPast(hits, shot.shooter->transform()))
        return resolveEnemyShot(engine, shot, *first);
    return {};
}

// The two halves fail separately: without an AI or its player only `effects` stays empty, and
// without a main camera or its control only `player` and `movement` do.
PlayerRefs findPlayerRefs(const Engine& engine, const EnemyAI* ai) {
    PlayerRefs refs;
    if (ai && ai->player) {
        if (auto* character = ai->player->getComponentInChildren<PlayerCharacter>(true)) {
            if (character->weaponObject)
                refs.effects = character->weaponObject->getComponentInChildren<WeaponEffects>(true);
        }
    }
    // Every shot asks: the cached main camera, not a walk of the whole scene.
    if (Camera* camera = kitscene::mainCamera(engine)) {
        if (auto* control = camera->object().getComponent<CameraControl>()) {
            refs.player = control->player;
            if (refs.player) refs.movement = refs.player->getComponent<PlayerMovement>();
        }
    }
    return refs;
}

}  // namespace sl
