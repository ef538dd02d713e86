#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/kit/enemies/hit.h"

namespace sl {

class EnemyAI;
class EnemyDamage;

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

    // The hit scaled by the multiplier goes on to the owner with this part's own body.
    void applyDamage(const Hit& hit);
    // The enemy this part belongs to is alive: its AI is there and enabled.
    bool enemyAlive() const;

protected:
    void created() override;

private:
    bool warned_ = false;
};

}  // namespace sl
