#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/kit/enemies/enemy_shot.h"

namespace sl {

class EnemyAI;
class SceneObject;

// The kit's own enemy weapon for the kit's tests and its stand-in enemies, where the game's
// enemy attack component is not there: it listens to the EnemyAI's `attack` and fires a
// burst (or, for a zombie, strikes once). Aimed with a random offset round the target's last
// seen position; each shot (and each blow, a shot as long as the arm) is resolved by
// `fireEnemyShot`, as the game's enemies' are.
class SimpleEnemyGun : public Component {
public:
    bool melee = false;
    float damage = 10.0f;  // each hit deals a random amount from this to twice this
    int burstShots = 3;
    int randomShots = 2;  // a burst gets 0 .. randomShots-1 extra shots
    float fireRate = 0.1f;
    float inaccuracy = 0.5f;  // metres, on each axis of the aim point
    float force = 20.0f;
    int bulletsPerClip = 30;
    int ammo = 150;
    float reloadTime = 1.75f;
    std::string shotSound = "shot_enemy";
    Ref<SceneObject> muzzle;  // where tracers start; the eye when not set

    int bulletsLeft() const { return bulletsLeft_; }
    int shotsFired() const { return shotsFired_; }
    int hitsOnPlayer() const { return hitsOnPlayer_; }

protected:
    void created() override;
    void frameTick() override;

private:
    void onAttack();
    bool targetValid() const;
    Vec3 aimPoint(const PlayerRefs& refs);
    void fireAt(Vec3 aim, const PlayerRefs& refs);
    void shoot();
    void strike();
    Routine reload();

    Ref<EnemyAI> ai_;
    int burstLeft_ = 0;
    double nextShot_ = 0;
    int bulletsLeft_ = 0;
    bool reloading_ = false;
    int shotsFired_ = 0;
    int hitsOnPlayer_ = 0;
    std::vector<RaycastHit> hits_;
};

}  // namespace sl
