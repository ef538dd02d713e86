#pragma once

#include "platform/core/math.h"

namespace sl {

class Engine;
class SceneObject;
class Transform;

// Damage to a prop that takes a plain amount: the falling-object receiver first, then the
// first present of the breakable object, the explosive object and the mine. Returns whether
// anything on the object took it.
bool damageProp(SceneObject& object, float amount);

struct Explosion {
    Vec3 centre;
    float radius = 6.0f;
    float damage = 150.0f;  // at the centre, falling off to a quarter at the edge
    float force = 10.0f;    // impulse on loose bodies at the centre
    Transform* attacker = nullptr;
    bool byPlayer = false;
    const SceneObject* source = nullptr;  // the exploding prop itself, spared

    // A blast centred on `source`, which it spares; the attacker defaults to the source.
    static Explosion from(SceneObject& source, float radius, float damage, float force,
                          Transform* attacker);
};

// Area damage: every enemy (once, by its nearest body part), the player and every prop
// within the radius; loose bodies are thrown outwards. Leaves an explosion effect, plays its
// sound and makes every enemy within earshot come and look.
void detonate(Engine& engine, const Explosion& explosion);

}  // namespace sl
