/*
 * Counts damage down to a single break, which puts the replacement in the prop's place, adds
 * debris and sound, tells listeners and then switches the prop off.
 */
#include "platform/kit/props/breakable_object.h"

#include "platform/core/engine.h"
#include "platform/kit/kit_media.h"
#include "platform/kit/weapons/effects.h"

namespace sl {

void BreakableObject::applyDamage(float amount) {
    if (broken_ || amount <= 0) return;
    hitPoints -= amount;
    if (hitPoints <= 0) breakApart();
}

void BreakableObject::breakApart() {
    // Set before the listeners run, so damage dealt from one of them cannot break the prop a
    // second time.
    broken_ = true;
    Transform& t = transform();
    if (SceneObject* replacement = brokenVersion.get()) {
        // A replacement kept under the prop would vanish with it.
        if (replacement->transform().isChildOf(t)) replacement->transform().setParent(t.parent());
        // Done while this prop's transform still marks the spot, whatever place the replacement
        // had before.
        replacement->transform().setPositionAndRotation(t.position(), t.rotation());
        replacement->setActive(true);
    }
    Effects::Effect debris;
    debris.kind = Effects::Kind::Impact;
    debris.start = t.position();
    debris.end = Vec3::up();
    debris.colour = Color::hex(0x8a6a45);
    debris.lifetime = 0.6f;
    debris.size = 0.5f;
    engine().service<Effects>().add(debris);
    kitmedia::playSoundAt(engine(), t.position(), "hit", 1.0f, 0.6f);
    broken.invoke();
    object().setActive(false);
}

}  // namespace sl
