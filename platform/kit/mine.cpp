#include "platform/kit/mine.h"

#include "platform/core/engine.h"
#include "platform/kit/damage_routing.h"
#include "platform/kit/player_character.h"

namespace sl {

void Mine::created() {
    armedAt_ = engine().clock().time + armDelay;
}

void Mine::triggerEnter(SceneObject& other) {
    if (engine().clock().time < armedAt_) return;
    // The player's body carries the tag; a collider below it counts as the body too.
    const bool player = other.compareTag("Player") || other.getComponentInParent<PlayerCharacter>();
    // Blown on the next frame tick, outside the physics step that reported the step.
    if (player) triggered_ = true;
}

void Mine::frameTick() {
    if (triggered_) explode();
}

void Mine::applyDamage(float amount) {
    if (amount > 0) explode();
}

void Mine::explode() {
    if (exploded_) return;
    exploded_ = true;
    Explosion blast = Explosion::from(object(), blastRadius, blastDamage, blastForce, &transform());
    exploded.invoke();
    object().setActive(false);
    detonate(engine(), blast);
}

}  // namespace sl
