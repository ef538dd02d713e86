#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace sl {

class WeaponBehaviour;
class WeaponsManager;

// Moves the weapon in hand (the rack the weapons manager sits on, a child of the camera):
// it lags behind a turn of the view (sway), bobs with the steps, kicks back on each shot (a
// knife thrusts forward instead), dips and rolls through a reload, drops out of sight and comes
// back up when the weapon changes, and comes to the middle to aim. Only the view model moves:
// shots leave from the camera, so the game plays the same.
class ViewModelMotion : public Component {
public:
    float swayPerDegree = 0.0025f;  // metres the gun lags per degree the view turned
    float swayLimit = 0.035f;
    float bobAmount = 0.012f;  // metres at walking pace
    float kickBack = 0.07f;    // metres a full kick pushes the gun back
    float switchTime = 0.35f;  // seconds to bring a new weapon up

    // 0 at rest, 1 at the height of a shot's kick.
    float kick() const { return kick_; }
    // 1 while the weapon is out of sight for a switch, 0 once it is up.
    float lowered() const { return lowered_; }

protected:
    void firstFrame() override;
    void lateTick() override;

private:
    void listen(WeaponBehaviour& weapon);
    Vec3 rest_;
    Quat restRotation_;
    Vec2 sway_;
    Vec3 lastEye_;
    bool hasEye_ = false;
    float bobPhase_ = 0, bobWeight_ = 0;
    float kick_ = 0;
    bool stab_ = false;
    float reload_ = 0, reloadTime_ = 0;
    float aim_ = 0;
    float lowered_ = 0, sinceSwitch_ = 1e9f;
    Ref<WeaponBehaviour> held_;
};

}  // namespace sl
