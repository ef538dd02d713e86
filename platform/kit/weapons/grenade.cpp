/*
 * Runs a fuse routine from the first frame and turns its end, or an earlier direct call, into a
 * single blast.
 */
#include "platform/kit/weapons/grenade.h"

#include "platform/core/engine.h"
#include "platform/kit/props/damage_routing.h"

namespace sl {

void Grenade::firstFrame() {
    startRoutine(countdown(), "fuse");
}

Routine Grenade::countdown() {
    co_await wait(fuse);
    explode();
}

void Grenade::explode() {
    // Whichever comes second, the fuse or a direct call, stops here.
    if (exploded_) return;
    exploded_ = true;
    Explosion blast = Explosion::from(object(), blastRadius, blastDamage, blastForce,
                                      thrower ? &thrower->transform() : nullptr);
    blast.byPlayer = byPlayer;
    detonate(engine(), blast);
    exploded.invoke();
    engine().destroy(object());
}

}  // namespace sl
