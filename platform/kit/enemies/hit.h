#pragma once

#include "platform/core/math.h"

namespace sl {

class RigidBody;
class Transform;

// One hit on an enemy, as its damage routines take it. Call sites name what they set and
// leave the rest: `damage.applyDamage({.amount = 40, .byPlayer = true})`.
struct Hit {
    float amount = 0;
    Vec3 direction{};         // the way the hit travelled: a killed enemy falls along it
    Vec3 attackerPosition{};  // where the attacker stood: a wounded enemy turns towards it
    Transform* attacker = nullptr;
    bool byPlayer = false;  // the player's hit: the game hears of it, a kill is the player's
    bool explosion = false;
    RigidBody* hitBody = nullptr;  // pushed by `bodyForce` along `direction` on a kill
    float bodyForce = 0;
};

}  // namespace sl
