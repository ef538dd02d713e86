#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/kit/layers.h"
#include "platform/physics/raycast_hit.h"

namespace sl {

class PlayerCharacter;
class SceneObject;
class Transform;
class WeaponEffects;

// One of the player's weapons, on its own object under the weapons manager (the object is
// shown while the weapon is in hand). A gun fires pellets from the centre of the main
// camera's view; a knife strikes with a short ray; grenades are thrown and go off after a
// fuse. The view model is whatever meshes the weapon's object carries.
//
// The hit routine of every pellet: a ray on `hitMask` up to `range`; on a body part of a
// living enemy the damage goes to that part as the player's hit, and a head hit then calls
// the kit's headShot hook (every one, the killing one too). Body parts of a dead enemy take
// nothing. Other enemy colliders take the damage directly, props through their receivers;
// a loose rigid body gets a push. Tracers and impacts go through the WeaponEffects.
class WeaponBehaviour : public Component {
public:
    bool haveWeapon = false;  // whether the player carries it
    std::string displayName = "Rifle";
    int magazineSize = 30;
    int bulletsInMagazine = 30;
    int ammo = 90;          // in reserve; for grenades, the grenades left
    float fireRate = 0.1f;  // seconds from one shot to the next
    bool automatic = true;  // fires while the button is held
    int pelletsPerShot = 1;
    float spread = 1.0f;  // degrees off the aim, standing still
    float aimSpreadFactor = 0.35f;
    float moveSpreadFactor = 2.0f;
    float crouchSpreadFactor = 0.75f;
    float range = 150.0f;
    float damage = 20.0f;  // per pellet
    float force = 2.0f;    // impulse per pellet on a loose body
    float reloadTime = 2.0f;
    float drawTime = 0.3f;         // seconds after being taken out before it fires
    float recoil = 1.0f;           // degrees the view climbs per shot
    float aimFieldOfView = 45.0f;  // 0: this weapon does not aim
    std::string shotSound = "shot_rifle";
    LayerMask hitMask = kPlayerShotMask;
    float noiseRadius = 35.0f;  // enemies this near hear the shot

    bool isMelee = false;  // a knife: `range` is its reach
    bool isGrenade = false;
    float throwSpeed = 14.0f;
    float fuse = 2.5f;
    float blastRadius = 6.0f;
    float blastDamage = 160.0f;

    Event<> fired;

    // Grenades left for a grenade weapon; rounds in the magazine for a gun; 0 for a knife.
    int ammoCount() const;
    // One shot, strike or throw, when the weapon is ready; returns whether it went off.
    bool fire();
    // Starts a reload when there is room in the magazine and ammunition in reserve.
    bool reload();
    bool reloading() const { return reloading_; }
    // Not drawing, not reloading, the last shot's cooldown over.
    bool ready() const;
    bool canAim() const { return !isMelee && !isGrenade && aimFieldOfView > 0; }
    // The cone the next shot may stray in, degrees.
    float currentSpread() const;
    // Throws a grenade without taking the weapon in hand (the quick-throw key).
    bool throwGrenade();

    // What a shot fired now would meet first along the aim, spread aside; false when nothing
    // is within range. In the frame pass, this and shareOfShotsMeeting read the lines cast
    // once that frame: the crosshair and auto fire both ask, and the aim has not moved.
    bool firstHitOfAim(RaycastHit& hit) const;
    // Of the lines a shot fired now may take (the aim, and four round it at the spread a
    // typical shot strays by), the share whose first hit `meets` accepts. A head that peeks
    // over cover takes the aim line, while the cover takes most shots.
    float shareOfShotsMeeting(const std::function<bool(const RaycastHit&)>& meets) const;
    // At least this share of the lines: the shot would meet it first.
    static constexpr float kLikelyShare = 0.6f;
    // Whether a shot would meet a living enemy first: a clear line to it, no cover in between.
    // Auto fire asks this, and the crosshair asks the same of the body it is over.
    bool aimsAtLivingEnemy() const;

    // Called by the weapons manager when the weapon comes into the player's hands.
    void draw();

protected:
    void created() override;
    void disabled() override;

private:
    // The lines a shot fired now may take (the aim first), and what each meets first: those
    // cast so far of the `total`.
    struct AimLines {
        static constexpr int kMost = 5;  // the aim and four round it
        std::int64_t frame = -1;
        Vec3 origin, forward;
        float typical = 0;  // radians a typical shot strays by
        int total = 0;
        int cast = 0;
        std::array<RaycastHit, kMost> hits{};
        std::array<bool, kMost> landed{};
    };
    // The lines with at least the first `wanted` of them cast.
    const AimLines& aimLines(int wanted) const;
    void shoot();
    void strike();
    void pellet(Vec3 origin, Vec3 direction, Vec3 muzzle);
    void hit(const RaycastHit& hit, Vec3 origin, Vec3 direction);
    void landedOnEnemy(bool head);
    void aimRay(Vec3& origin, Vec3& direction) const;
    Vec3 scatter(Vec3 direction, float degrees) const;
    // `direction` turned `angle` radians off itself, towards `turn` radians round it.
    static Vec3 tilted(Vec3 direction, float angle, float turn);
    Vec3 muzzle() const;
    Transform* shooter() const;
    WeaponEffects* effects() const;
    Routine reloadRoutine();

    Ref<PlayerCharacter> player_;
    bool reloading_ = false;
    double nextShot_ = 0;
    double drawnAt_ = -1e9;
    mutable AimLines lines_;
};

}  // namespace sl
