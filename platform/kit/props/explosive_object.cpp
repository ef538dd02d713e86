/*
 * Counts damage down to one explosion, which swaps in the wreck, tells listeners, switches the
 * prop off and only then deals the blast.
 */
#include "platform/kit/props/explosive_object.h"

#include "platform/core/engine.h"
#include "platform/kit/props/damage_routing.h"

namespace sl {

void ExplosiveObject::applyDamage(float amount) {
    if (exploded_ || amount <= 0) return;
    hitPoints -= amount;
    if (hitPoints <= 0) explode();
}

void ExplosiveObject::explode() {
    if (exploded_) return;
    exploded_ = true;  // first: a neighbour's blast must not set this one off twice
    // Captures the position and settings up front, before listeners get a chance to change them.
    Explosion blast = Explosion::from(object(), blastRadius, blastDamage, blastForce, &transform());
    if (SceneObject* w = wreck.get()) {
        // Freed from this prop first, or switching the prop off would hide the wreck too.
        if (w->transform().isChildOf(transform())) w->transform().setParent(transform().parent());
        w->transform().setPositionAndRotation(transform().position(), transform().rotation());
        w->setActive(true);
    }
    exploded.invoke();
    object().setActive(false);
    detonate(engine(), blast);
}

}  // namespace sl
