/*
 * Keeps the prop's rigid body disabled until the first positive damage, then releases it and
 * reports the fall once.
 */
#include "platform/kit/props/falling_object.h"

#include "platform/core/object.h"
#include "platform/physics/physics.h"

namespace sl {

void FallingObject::created() {
    if (!body) body = object().getComponent<RigidBody>();
    // A prop that has already fallen keeps its body on.
    if (RigidBody* b = body.get(); b && !fallen_) b->setEnabled(false);
}

void FallingObject::applyDamage(float amount) {
    if (fallen_ || amount <= 0) return;
    fallen_ = true;
    if (RigidBody* b = body.get()) {
        b->isKinematic = false;
        b->setEnabled(true);
        b->wakeUp();
    }
    fell.invoke();
}

}  // namespace sl
