#include "platform/kit/enemies/simple_enemy_gun.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/kit/enemies/body_part_damage.h"
#include "platform/kit/enemies/enemy_ai.h"
#include "platform/kit/enemies/enemy_damage.h"
#include "platform/kit/hud/damage_indicator.h"
#include "platform/kit/kit_media.h"
#include "platform/kit/kit_scene.h"
#include "platform/kit/layers.h"
#include "platform/kit/player/player_character.h"
#include "platform/kit/player/player_movement.h"
#include "platform/kit/props/damage_routing.h"
#include "platform/kit/props/lean_collider_damage.h"
#include "platform/kit/weapons/weapon_effects.h"
#include "platform/physics/physics.h"

namespace sl {
namespace {

constexpr float kPointBlank = 2.5f;  // closer than this the aim is exact

WeaponEffects* effectsOf(SceneObject* player) {
    if (!player) return nullptr;
    auto* character = player->getComponent<PlayerCharacter>();
    if (!character || !character->weaponObject) return nullptr;
    return character->weaponObject->getComponent<WeaponEffects>();
}

void showIndicator(SceneObject& shooter) {
    if (DamageIndicator* indicator = DamageIndicator::current()) {
        indicator->request(shooter);
        indicator->request(shooter, Color::red());
    }
}

}  // namespace

void SimpleEnemyGun::created() {
    ai_ = object().getComponent<EnemyAI>();
    bulletsLeft_ = bulletsPerClip;
    if (EnemyAI* ai = ai_.get()) ai->attack.add(*this, [this] { onAttack(); });
}

bool SimpleEnemyGun::targetValid() const {
    EnemyAI* ai = ai_.get();
    if (!ai || !ai->target()) return false;
    EnemyAI* other = ai->targetAI();
    return !other || other->isEnabled();
}

void SimpleEnemyGun::onAttack() {
    if (!isActiveAndEnabled()) return;
    if (melee) {
        strike();
        return;
    }
    if (reloading_ || bulletsLeft_ <= 0 || burstLeft_ > 0) return;
    burstLeft_ = burstShots + engine().random().range(randomShots);
    nextShot_ = engine().clock().time;
    shoot();
    --burstLeft_;
}

void SimpleEnemyGun::frameTick() {
    if (burstLeft_ <= 0) return;
    if (!targetValid() || reloading_ || bulletsLeft_ <= 0) {
        burstLeft_ = 0;
        return;
    }
    if (engine().clock().time < nextShot_) return;
    shoot();
    --burstLeft_;
}

void SimpleEnemyGun::shoot() {
    EnemyAI& ai = *ai_;
    Random& random = engine().random();
    nextShot_ = engine().clock().time + fireRate;
    const Vec3 feet = transform().position();
    const Vec3 seen = ai.lastVisiblePosition;
    Vec3 aim = seen;
    if (distance(feet, seen) > kPointBlank) {
        aim += Vec3{random.range(-inaccuracy, inaccuracy), random.range(-inaccuracy, inaccuracy),
                    random.range(-inaccuracy, inaccuracy)};
        auto* move = ai.player ? ai.player->getComponent<PlayerMovement>() : nullptr;
        const bool low = move && (move->crouched() || move->prone());
        if (!ai.targetAI() && !low) aim += Vec3::up() * ai.targetEyeHeight;
    }
    const Vec3 origin = feet + Vec3{0, ai.eyeHeight, 0};
    const Vec3 to = aim - origin;
    const float length = to.length();
    const Vec3 direction = length > 1e-5f ? to / length : Vec3{};
    SceneObject* player = ai.player.get();
    WeaponEffects* fx = effectsOf(player);
    const Vec3 from = muzzle ? muzzle->transform().position() : origin;
    if (fx) fx->bulletTracers(direction, from, -3, 0, false);

    // The nearest hit that is not the shooter's own body.
    const RaycastHit* best = nullptr;
    auto hits = PhysicsWorld::of(engine()).raycastAll(origin, direction, length, ai.sightMask);
    for (const RaycastHit& h : hits) {
        Transform* t = h.transform();
        if (!t || t->isChildOf(transform())) continue;
        if (!best || h.distance < best->distance) best = &h;
    }
    if (best) {
        const RaycastHit& h = *best;
        SceneObject& o = *h.object;
        const int layer = o.layer();
        if (RigidBody* body = h.rigidBody; body && !body->isKinematic)
            body->addForceAtPosition(
                direction * (force / std::max(engine().clock().fixedDeltaTime, 1e-3f) / 100.0f),
                h.point);
        if (layer != kPlayerLayer && layer != kLeanLayer && fx)
            fx->impactEffects(h.collider, h.point, true, false, h.normal);
        const float amount = random.range(damage, damage * 2);
        if (layer == kPlayerLayer || layer == kLeanLayer) {
            if (auto* character = o.getComponentInParent<PlayerCharacter>();
                character && layer == kPlayerLayer) {
                character->applyDamage(amount, &transform(), false);
                ++hitsOnPlayer_;
                showIndicator(object());
            } else if (auto* lean = o.getComponent<LeanColliderDamage>()) {
                lean->applyDamage(amount);
                ++hitsOnPlayer_;
            }
        } else if (layer == kEnemyLayer) {
            if (auto* part = o.getComponent<BodyPartDamage>()) {
                part->applyDamage(
                    {.amount = amount, .attackerPosition = feet, .attacker = &transform()});
            } else if (auto* enemy = o.getComponentInParent<EnemyDamage>()) {
                enemy->applyDamage(
                    {.amount = amount, .attackerPosition = feet, .attacker = &transform()});
            }
        } else if (layer == kPropLayer) {
            damageProp(o, amount);
        }
    }
    kitmedia::playSound(object(), shotSound, 0.8f, random.range(0.86f, 1.0f));
    ++shotsFired_;
    if (--bulletsLeft_ <= 0) startRoutine(reload(), "reload");
}

void SimpleEnemyGun::strike() {
    EnemyAI& ai = *ai_;
    if (!targetValid()) return;
    const Vec3 feet = transform().position();
    Vec3 to = ai.lastVisiblePosition - feet;
    to.y = 0;
    if (to.length() > ai.attackRange + 0.3f) return;
    const float amount = engine().random().range(damage, damage * 2);
    kitmedia::playSound(object(), "melee", 0.9f, engine().random().range(0.9f, 1.1f));
    ++shotsFired_;
    if (EnemyAI* other = ai.targetAI()) {
        if (auto* enemy = other->object().getComponent<EnemyDamage>())
            enemy->applyDamage({.amount = amount,
                                .direction = to.normalized(),
                                .attackerPosition = feet,
                                .attacker = &transform()});
        return;
    }
    if (SceneObject* player = ai.player.get()) {
        if (auto* character = player->getComponent<PlayerCharacter>()) {
            character->applyDamage(amount, &transform(), true);
            ++hitsOnPlayer_;
            showIndicator(object());
        }
    }
}

Routine SimpleEnemyGun::reload() {
    if (ammo <= 0) co_return;
    reloading_ = true;
    kitmedia::playSound(object(), "reload", 0.7f);
    if (EnemyAI* ai = ai_.get())
        kitmedia::setAnimState(ai->animatedModel.get(), EnemyAI::kAnimReload);
    co_await wait(reloadTime);
    const int take = std::min(bulletsPerClip - bulletsLeft_, ammo);
    bulletsLeft_ += take;
    ammo -= take;
    reloading_ = false;
}

}  // namespace sl
