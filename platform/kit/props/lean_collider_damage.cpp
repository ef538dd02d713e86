/*
 * Passes damage on the lean proxy to the player unscaled, using the assigned player or the one
 * found among the parents.
 */
#include "platform/kit/props/lean_collider_damage.h"

#include "platform/core/object.h"
#include "platform/kit/player/player_character.h"

namespace sl {

void LeanColliderDamage::created() {
    if (!player) player = object().getComponentInParent<PlayerCharacter>();
}

void LeanColliderDamage::applyDamage(float amount) {
    player->applyDamage(amount, nullptr, false);
}

}  // namespace sl
