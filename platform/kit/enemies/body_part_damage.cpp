/*
 * Links one collider's object to the enemy above it: created() finds the enemy's damage and AI
 * components, and applyDamage() uses them in turn, damage first and report second.
 */
#include "platform/kit/enemies/body_part_damage.h"

#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/kit/enemies/enemy_ai.h"
#include "platform/kit/enemies/enemy_damage.h"
#include "platform/kit/hooks.h"
#include "platform/physics/physics.h"

namespace sl {

void BodyPartDamage::created() {
    // Links that are already set are kept; only empty ones are looked up.
    if (!owner) owner = object().getComponentInParent<EnemyDamage>();
    if (!ai) ai = object().getComponentInParent<EnemyAI>();
}

bool BodyPartDamage::enemyAlive() const {
    EnemyAI* brain = ai.get();
    return brain && brain->isEnabled();
}

void BodyPartDamage::applyDamage(const Hit& hit) {
    EnemyDamage* enemy = owner.get();
    if (!enemy) {
        // One warning per part, however many hits are lost.
        if (!warned_)
            Log::warning("BodyPartDamage on " + object().path() +
                         " has no enemy damage component: the hit is lost");
        warned_ = true;
        return;
    }
    Hit scaled = hit;
    // A hit of 10 with a multiplier of 4 goes on as 40; the caller's hit is unchanged.
    scaled.amount *= damageMultiplier;
    if (!scaled.hitBody) {
        if (auto* collider = object().getComponent<Collider>())
            scaled.hitBody = collider->attachedRigidBody();
    }
    enemy->applyDamage(scaled);
    // After the damage: on a killing shot the game has already done its death bookkeeping.
    if (hit.byPlayer) {
        if (EnemyAI* brain = ai.get()) hooks::playerHitEnemy(brain->object());
    }
}

}  // namespace sl
