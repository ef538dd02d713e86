#include "platform/kit/props/mine.h"

#include "platform/core/engine.h"
#include "platform/kit/player/player_character.h"
#include "platform/kit/props/damage_routing.h"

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
