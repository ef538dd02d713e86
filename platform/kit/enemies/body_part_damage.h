#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace sl {

class EnemyAI;
class EnemyDamage;
class Transform;

// One hit zone of an enemy (head, torso, a limb), on the object of one of its colliders
// (layer 13). A hit is scaled by the zone's multiplier and passed to the enemy's damage
// component; a hit by the player is then reported to the game with the object that carries
// the enemy's AI.
class BodyPartDamage : public Component {
public:
    enum class Kind { Head, Torso, Limb };

    Kind kind = Kind::Torso;
    float damageMultiplier = 1;  // the enemy templates set 4 for the head, 0.5 for limbs
    Ref<EnemyDamage> owner;
    Ref<EnemyAI> ai;

    void applyDamage(float amount, Vec3 attackDirection, Vec3 attackerPosition, Transform* attacker,
                     bool fromPlayer, bool explosion);
    // The enemy this part belongs to is alive: its AI is there and enabled.
    bool enemyAlive() const;

protected:
    void created() override;

private:
    bool warned_ = false;
};

}  // namespace sl
