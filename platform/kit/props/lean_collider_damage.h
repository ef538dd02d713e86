#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sl {

class PlayerCharacter;

// On the player's lean proxy: a shot at the head that peeks round a corner hurts the player.
// It carries no attacker, so such a hit shows no damage-direction indicator.
class LeanColliderDamage : public Component {
public:
    Ref<PlayerCharacter> player;  // found among the object's parents when not set

    void applyDamage(float amount);

protected:
    void created() override;
};

}  // namespace sl
