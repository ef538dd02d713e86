#pragma once

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/kit/weapons/weapons_manager.h"
#include "platform/physics/raycast_hit.h"

namespace game {

// Tells the player when the shot would land on a body: "crosshair" when the first thing the
// weapon's shots would meet is tagged "Flesh", "crosshairout" over anything else (cover in
// front of an enemy too, or a head peeking over it that most shots would miss), and no change
// when the aim meets nothing.
class CrosssHairTransform : public sl::Component {
public:
    static constexpr float kRange = 1000.0f;

    sl::Ref<sl::Camera> cam;
    sl::Ref<sl::WeaponsManager> weapons;  // found in the scene when not set

protected:
    void firstFrame() override;
    void frameTick() override;

private:
    sl::WeaponBehaviour* weaponInHand();
};

}  // namespace game
