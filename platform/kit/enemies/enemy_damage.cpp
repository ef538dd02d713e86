/*
 * Takes hits off an enemy's hit points, handing a survivor's hit to its AI and running the death
 * once. Death goes from the listeners to switching components off, then a push on the struck body,
 * and last a routine that tips the model over. That routine works out each frame's pose from the
 * starting one, so errors do not add up.
 */
#include "platform/kit/enemies/enemy_damage.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/kit/enemies/enemy_ai.h"
#include "platform/physics/physics.h"

namespace sl {

void EnemyDamage::created() {
    if (!ai) ai = object().getComponent<EnemyAI>();
}

void EnemyDamage::applyDamage(const Hit& hit) {
    if (dead_ || hitPoints <= 0) return;
    hitPoints -= hit.amount;
    lastHitByPlayer_ = hit.byPlayer;
    if (hitPoints > 0) {
        if (EnemyAI* brain = ai.get()) brain->hitBy(hit.attacker, hit.attackerPosition);
        return;
    }
    // Set before the listeners run, so a hit dealt by one of them returns at the top instead of
    // starting a second death.
    dead_ = true;
    // The game's bookkeeping first, with the enemy still as it was.
    died.invoke();
    deathHandling(hit.direction, hit.hitBody, hit.bodyForce);
}

void EnemyDamage::deathHandling(Vec3 attackDirection, RigidBody* hitBody, float bodyForce) {
    if (EnemyAI* brain = ai.get()) {
        if (!model) model = brain->animatedModel;
        brain->die();
        brain->setEnabled(false);
    }
    for (Ref<Component>& c : disableOnDeath) {
        if (Component* comp = c.get()) comp->setEnabled(false);
    }
    if (hitBody && !hitBody->isKinematic && bodyForce > 0)
        hitBody->addImpulse(attackDirection.normalized() * bodyForce);
    if (object().activeInHierarchy()) startRoutine(fall(attackDirection), "fall");
}

Routine EnemyDamage::fall(Vec3 awayFrom) {
    Ref<SceneObject> body = model ? model : Ref<SceneObject>(&object());
    Vec3 direction{awayFrom.x, 0, awayFrom.z};
    // A hit straight down, (0, -1, 0), also flattens to nothing and leaves no direction to
    // normalise.
    if (direction.sqrLength() < 1e-6f) {
        // Shot by no one in particular: fall backwards.
        direction = -transform().forward();
        direction.y = 0;
    }
    direction = direction.normalized();
    // Tip over about the feet, towards `direction`, faster and faster like a falling pole.
    const Vec3 axisWorld = cross(Vec3::up(), direction).normalized();
    // The tilt multiplies the local rotation from the left, so its axis must be in the parent's
    // space.
    const Transform* parent = body->transform().parent();
    const Vec3 axis = parent ? parent->rotation().inverse() * axisWorld : axisWorld;
    const Quat start = body->transform().localRotation();
    const Vec3 startPosition = body->transform().localPosition();
    float t = 0;
    while (t < fallTime) {
        co_await nextFrame();
        // The model can be gone after the wait.
        if (!body) co_return;
        t += engine().clock().deltaTime;
        const float k = clamp01(t / fallTime);
        // Halfway through fallTime k is 0.5 and the tilt 22.5 degrees; at the end it is 90.
        body->transform().setLocalRotation(Quat::angleAxis(90.0f * k * k, axis) * start);
        body->transform().setLocalPosition(startPosition + Vec3{0, 0.15f * k, 0});
    }
}

}  // namespace sl
