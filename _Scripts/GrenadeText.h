#pragma once

#include "platform/core/engine.h"
#include "platform/kit/weapons/weapon_behaviour.h"
#include "platform/ui/text.h"

namespace game {

// Shows how many grenades the player has left, as a bare number.
class GrenadeText : public sl::Component {
public:
    sl::Ref<sl::Text> grenade;
    sl::Ref<sl::WeaponBehaviour> grenadeText;

protected:
    void frameTick() override;
};

}  // namespace game
