#pragma once

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/mesh_renderer.h"
#include "platform/media/audio_clip.h"
#include "platform/physics/physics.h"

namespace sl {
class EnemyAI;
class WeaponEffects;
class PlayerMovement;
class AudioSource;
}  // namespace sl

namespace game {

// An enemy's weapon. The kit's AI calls Fire() once per attack; the burst, the aim with its
// spread, one ray per shot, the damage to whatever the ray meets, the effects, the sound, the
// magazine and the reloads are done here.
class NPCAttack : public sl::Component {
public:
    float inaccuracy = 0.5f;
    float fireRate = 0.097f;
    int burstShots = 0;
    int randomShots = 0;
    float force = 20.0f;
    float damage = 10.0f;
    bool isMeleeAttack = false;
    int bulletsPerClip = 50;
    int ammo = 150;
    float reloadTime = 1.75f;
    sl::Ref<sl::MeshRenderer> muzzleFlash;
    sl::AudioClipRef firesnd;
    float fireFxRandPitch = 0.86f;
    sl::AudioClipRef reloadsnd;

    // The last shot.
    sl::Vec3 targetPos;
    sl::Vec3 rayOrigin;
    sl::Vec3 targetDir;
    float damageAmt = 0;
    // The burst.
    bool doneShooting = true;
    int shotsFired = 0;
    bool randBurstState = false;
    int randShotsAmt = 0;
    // Cadence.
    bool shooting = false;
    float shootStartTime = 0;
    // Ammunition.
    int bulletsLeft = 0;
    bool reloading = false;
    bool mFlashState = false;
    std::vector<sl::RaycastHit> hits;
    bool hitObject = false;

    NPCAttack();

    void Fire();
    int GetBulletsLeft() const { return bulletsLeft; }

protected:
    void enabled() override;
    void frameTick() override;
    void lateTick() override;

private:
    // Whether the flash was last shown; at first it may be either, and the first late tick
    // hides it.
    bool flashLit_ = true;
    void FireOneShot();
    void findReferences();
    sl::Routine Reload();
    sl::Vec3 aimPoint() const;
    bool targetStillValid() const;
    void playShotSound();
    float now() const { return static_cast<float>(sl::Time::time()); }

    sl::Ref<sl::EnemyAI> ai_;
    sl::Ref<sl::WeaponEffects> effects_;
    sl::Ref<sl::PlayerMovement> playerMovement_;
    sl::Ref<sl::SceneObject> player_;
    sl::Ref<sl::AudioSource> audio_;
};

}  // namespace game
