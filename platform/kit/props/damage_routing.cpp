/*
 * Carries plain damage and blasts to the receivers on the objects they strike. detonate() first
 * sorts the colliders in range into enemies, players, props and loose bodies, with one entry for
 * each target, and deals damage only when that gathering is done. Its prop damage goes through
 * damageProp(), which may set off another explosive and so enter detonate() again; each call works
 * on its own lists.
 */
#include "platform/kit/props/damage_routing.h"

#include <algorithm>
#include <vector>

#include "platform/core/engine.h"
#include "platform/kit/enemies/body_part_damage.h"
#include "platform/kit/enemies/enemy_damage.h"
#include "platform/kit/enemies/enemy_roster.h"
#include "platform/kit/kit_media.h"
#include "platform/kit/layers.h"
#include "platform/kit/player/player_character.h"
#include "platform/kit/props/breakable_object.h"
#include "platform/kit/props/explosive_object.h"
#include "platform/kit/props/falling_object.h"
#include "platform/kit/props/lean_collider_damage.h"
#include "platform/kit/props/mine.h"
#include "platform/kit/weapons/effects.h"
#include "platform/physics/physics.h"

namespace sl {
namespace {

// A blast target with the distance to its closest collider found so far.
template <class T>
struct Nearest {
    T* who;
    float distance;
};

// Merges the colliders of one target: body parts at 2.0 m and 1.4 m leave a single entry at 1.4 m,
// so the target is hurt once and by the shorter distance.
template <class T>
void keepNearest(std::vector<Nearest<T>>& list, T* who, float d) {
    for (auto& n : list) {
        if (n.who == who) {
            n.distance = std::min(n.distance, d);
            return;
        }
    }
    list.push_back({who, d});
}

// The owner named by a body part wins over the search through the parents. Null means the object
// belongs to no enemy.
EnemyDamage* enemyOf(SceneObject& o) {
    if (auto* part = o.getComponent<BodyPartDamage>(); part && part->owner)
        return part->owner.get();
    return o.getComponentInParent<EnemyDamage>();
}

// The lean proxy and the body lead to the same character, so a blast that reaches both still hurts
// the player once.
PlayerCharacter* playerOf(SceneObject& o) {
    if (auto* lean = o.getComponent<LeanColliderDamage>(); lean && lean->player)
        return lean->player.get();
    return o.getComponentInParent<PlayerCharacter>();
}

// Clamps the point to the collider's world bounds. A point inside them comes back unchanged, which
// makes the distance zero and the damage full.
Vec3 nearestPoint(const Collider& c, Vec3 to) {
    Vec3 lo, hi;
    c.worldBounds(lo, hi);
    return {std::clamp(to.x, lo.x, hi.x), std::clamp(to.y, lo.y, hi.y),
            std::clamp(to.z, lo.z, hi.z)};
}

// Linear from 1 to 0.25: at 3 m in a 6 m blast the factor is 0.625, so 150 damage becomes 93.75. A
// radius of zero skips the division.
float falloff(const Explosion& x, float d) {
    return x.radius > 0 ? lerp(1.0f, 0.25f, clamp01(d / x.radius)) : 1.0f;
}

void blastEffect(Engine& engine, const Explosion& x) {
    Effects::Effect e;
    e.kind = Effects::Kind::Explosion;
    e.start = x.centre;
    e.end = Vec3::up();
    e.colour = Color(1.0f, 0.6f, 0.2f, 1.0f);
    e.lifetime = 0.7f;
    e.size = x.radius;
    e.byPlayer = x.byPlayer;
    engine.service<Effects>().add(e);
    kitmedia::playSoundAt(engine, x.centre, "explosion", 1.0f, engine.random().range(0.9f, 1.05f));
}

}  // namespace

bool damageProp(SceneObject& object, float amount) {
    bool took = false;
    if (auto* falling = object.getComponent<FallingObject>()) {
        falling->applyDamage(amount);
        // Does not end the search, so a prop that can both fall and break gets the damage twice
        // over, once for each receiver.
        took = true;
    }
    if (auto* breakable = object.getComponent<BreakableObject>()) {
        breakable->applyDamage(amount);
    } else if (auto* explosive = object.getComponent<ExplosiveObject>()) {
        explosive->applyDamage(amount);
    } else if (auto* mine = object.getComponent<Mine>()) {
        mine->applyDamage(amount);
    } else {
        return took;
    }
    return true;
}

void detonate(Engine& engine, const Explosion& x) {
    std::vector<Nearest<EnemyDamage>> enemies;
    std::vector<Nearest<PlayerCharacter>> players;
    std::vector<Nearest<SceneObject>> props;
    std::vector<Nearest<RigidBody>> bodies;
    for (Collider* c :
         PhysicsWorld::of(engine).overlapSphere(x.centre, x.radius, kDamageableMask)) {
        SceneObject& o = c->object();
        if (&o == x.source) continue;
        const float d = distance(nearestPoint(*c, x.centre), x.centre);
        // A loose body is noted besides the damage target, so one collider can lead to both a push
        // and damage. Kinematic bodies are left out, since impulses do not move them.
        if (RigidBody* body = c->attachedRigidBody(); body && !body->isKinematic)
            keepNearest(bodies, body, d);
        if (EnemyDamage* enemy = enemyOf(o)) {
            keepNearest(enemies, enemy, d);
        } else if (PlayerCharacter* player = playerOf(o)) {
            keepNearest(players, player, d);
        } else {
            keepNearest(props, &o, d);
        }
    }
    blastEffect(engine, x);
    for (auto& [enemy, d] : enemies) {
        const Vec3 away = (enemy->transform().position() - x.centre).normalized();
        enemy->applyDamage({.amount = x.damage * falloff(x, d),
                            .direction = away,
                            .attackerPosition = x.centre,
                            .attacker = x.attacker,
                            .byPlayer = x.byPlayer,
                            .explosion = true,
                            .bodyForce = x.force * falloff(x, d)});
    }
    for (auto& [player, d] : players)
        player->applyDamage(x.damage * falloff(x, d), x.attacker, false);
    for (auto& [body, d] : bodies) {
        // The extra half metre tilts the push upwards, and gives a body sitting exactly at the
        // centre a direction to fly in.
        const Vec3 away = (body->transform().position() - x.centre + Vec3{0, 0.5f, 0}).normalized();
        body->addImpulse(away * (x.force * falloff(x, d)));
    }
    // Props last: a drum set off here starts its own blast with everyone else already hit.
    for (auto& [prop, d] : props)
        damageProp(*prop, x.damage * falloff(x, d));
    EnemyRoster::of(engine).noise(x.centre, x.radius * 6.0f);
}

// Copies the source's position at the time of the call. byPlayer stays false unless the caller
// sets it on the result.
Explosion Explosion::from(SceneObject& source, float radius, float damage, float force,
                          Transform* attacker) {
    Explosion blast;
    blast.centre = source.transform().position();
    blast.radius = radius;
    blast.damage = damage;
    blast.force = force;
    blast.attacker = attacker;
    blast.source = &source;
    return blast;
}

}  // namespace sl
