/*
 * Runs one weapon of any kind: fire() branches to a grenade throw, a melee strike or a shot, and
 * each notes when the next may follow. Shots and strikes start from the view's centre ray, and
 * what they meet goes through hit(), which chooses between body part, whole enemy and prop and
 * then pushes any loose rigid body. Reloading is a named routine guarded by a flag, and being
 * disabled cancels both. The aim queries at the end cast the same kind of rays without firing and
 * keep the results for the rest of the tick.
 */
#include "platform/kit/weapons/weapon_behaviour.h"

#include <algorithm>
#include <cmath>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/mesh_renderer.h"
#include "platform/kit/enemies/body_part_damage.h"
#include "platform/kit/enemies/enemy_damage.h"
#include "platform/kit/enemies/enemy_roster.h"
#include "platform/kit/hooks.h"
#include "platform/kit/kit_media.h"
#include "platform/kit/kit_scene.h"
#include "platform/kit/player/camera_control.h"
#include "platform/kit/player/player_character.h"
#include "platform/kit/player/player_movement.h"
#include "platform/kit/props/damage_routing.h"
#include "platform/kit/weapons/grenade.h"
#include "platform/kit/weapons/hit_feedback.h"
#include "platform/kit/weapons/weapon_effects.h"
#include "platform/physics/physics.h"

namespace sl {
namespace {

constexpr float kTwoPi = 6.2831853f;
constexpr float kEmptyClickPause = 0.25f;
constexpr const char* kReloadRoutine = "reload";

}  // namespace

void WeaponBehaviour::created() {
    player_ = object().getComponentInParent<PlayerCharacter>();
}

void WeaponBehaviour::disabled() {
    // Put away mid-reload: the reload is lost, the rounds stay where they were.
    stopRoutine(kReloadRoutine);
    // The stopped routine never reaches its own last line, so the flag is cleared here; left set,
    // it would block firing and reloading for good.
    reloading_ = false;
}

// A grenade's count is its reserve, since it has no magazine; a melee weapon reports 0.
int WeaponBehaviour::ammoCount() const {
    if (isGrenade) return ammo;
    return isMelee ? 0 : bulletsInMagazine;
}

// Three things hold a shot back: a running reload, the pause after the last shot and the time
// needed to draw the weapon.
bool WeaponBehaviour::ready() const {
    const double now = engine().clock().time;
    return !reloading_ && now >= nextShot_ && now >= drawnAt_ + drawTime;
}

void WeaponBehaviour::draw() {
    drawnAt_ = engine().clock().time;
}

// Returns true only when a shot, strike or throw took place. Grenades branch off before ready(),
// so the draw time does not hold them back.
bool WeaponBehaviour::fire() {
    if (isGrenade) return throwGrenade();
    if (!ready()) return false;
    if (isMelee) {
        strike();
        return true;
    }
    if (bulletsInMagazine <= 0) {
        // Without this pause a held trigger would click on every call. With no reserve left,
        // reload() refuses and the click repeats every 0.25 s.
        nextShot_ = engine().clock().time + kEmptyClickPause;
        kitmedia::playSound(object(), "click", 0.6f);
        reload();
        return false;
    }
    shoot();
    return true;
}

// Returns true only if a reload has started. The rounds move at its end, in reloadRoutine().
bool WeaponBehaviour::reload() {
    if (isMelee || isGrenade || reloading_ || ammo <= 0 || bulletsInMagazine >= magazineSize)
        return false;
    if (!object().activeInHierarchy()) return false;
    reloading_ = true;
    startRoutine(reloadRoutine(), kReloadRoutine);
    return true;
}

Routine WeaponBehaviour::reloadRoutine() {
    kitmedia::playSound(object(), "reload", 0.8f);
    co_await wait(reloadTime);
    // Rounds move only after the wait, so a cancelled reload costs none. With 12 of 30 loaded and
    // 10 in reserve, min(18, 10) = 10 move, leaving 22 loaded and none in reserve.
    const int take = std::min(magazineSize - bulletsInMagazine, ammo);
    bulletsInMagazine += take;
    ammo -= take;
    reloading_ = false;
}

// Prefers the character found among the parents at creation and searches the scene only when there
// is none. The result may be null, so callers check it.
Transform* WeaponBehaviour::shooter() const {
    PlayerCharacter* p = player_.get();
    if (!p) {
        if (SceneObject* found = kitscene::findPlayer(engine())) return &found->transform();
        return nullptr;
    }
    return &p->transform();
}

// Looks first on the character's weapon object, then up the weapon's own parents; null means the
// shot goes without visuals.
WeaponEffects* WeaponBehaviour::effects() const {
    if (PlayerCharacter* p = player_.get(); p && p->weaponObject) {
        if (auto* fx = p->weaponObject->getComponent<WeaponEffects>()) return fx;
    }
    return object().getComponentInParent<WeaponEffects>();
}

// Aims through the middle of the main camera's view, so shots go where the crosshair is and not
// where the barrel points. Without a camera the weapon's own position and forward are used.
void WeaponBehaviour::aimRay(Vec3& origin, Vec3& direction) const {
    if (Camera* camera = kitscene::mainCamera(engine())) {
        camera->viewportRay({0.5f, 0.5f}, origin, direction);
        return;
    }
    origin = transform().position();
    direction = transform().forward();
}

Vec3 WeaponBehaviour::muzzle() const {
    if (SceneObject* m = object().find("Muzzle")) return m->transform().position();
    return transform().position() + transform().forward() * 0.4f;
}

// The cone in degrees. The factors multiply: a spread of 2 with an aim factor of 0.5 and a move
// factor of 1.5 gives 1.5. Crouching and lying prone share one factor, applied once.
float WeaponBehaviour::currentSpread() const {
    float cone = spread;
    SceneObject* body = shooter() ? &shooter()->object() : nullptr;
    if (body) {
        if (CameraControl* camera = kitscene::cameraControlOf(engine(), *body);
            camera && camera->aiming())
            cone *= aimSpreadFactor;
        if (auto* move = body->getComponent<PlayerMovement>()) {
            if (move->moving()) cone *= moveSpreadFactor;
            if (move->crouched() || move->prone()) cone *= crouchSpreadFactor;
        }
    }
    return cone;
}

// A random value of 0.25 has the root 0.5, so a quarter of the shots fall within half the cone's
// angle, which is about a quarter of its area.
Vec3 WeaponBehaviour::scatter(Vec3 direction, float degrees) const {
    if (degrees <= 0) return direction;
    Random& random = engine().random();
    // Uniform over the cone's disc, not bunched at its centre.
    const float angle = degrees * std::sqrt(random.value()) * kDegToRad;
    const float turn = random.value() * kTwoPi;
    return tilted(direction, angle, turn);
}

// Leans a unit direction by an angle in radians; turn picks the side, 0 towards right and a
// quarter turn towards up. The sideways step is tan(angle) at distance 1, which is exactly the
// wanted tilt once normalized.
Vec3 WeaponBehaviour::tilted(Vec3 direction, float angle, float turn) {
    Vec3 right = cross(Vec3::up(), direction);
    // Looking straight up or down makes the cross product vanish, and normalizing it would give no
    // usable axis.
    if (right.sqrLength() < 1e-6f) right = Vec3::right();
    right = right.normalized();
    const Vec3 up = cross(direction, right);
    const float t = std::tan(angle);
    return (direction + right * (t * std::cos(turn)) + up * (t * std::sin(turn))).normalized();
}

// Expects fire() to have checked ready() and that a round is loaded. The ray and the cone are
// taken once, before the recoil, so all pellets of a shot share them and differ only in scatter.
void WeaponBehaviour::shoot() {
    --bulletsInMagazine;
    nextShot_ = engine().clock().time + fireRate;
    Vec3 origin, forward;
    aimRay(origin, forward);
    const float cone = currentSpread();
    const Vec3 from = muzzle();
    for (int i = 0; i < std::max(1, pelletsPerShot); ++i)
        pellet(origin, scatter(forward, cone), from);
    if (WeaponEffects* fx = effects()) fx->muzzleFlash(from, forward, true);
    kitmedia::playSound(object(), shotSound, 0.9f, engine().random().range(0.96f, 1.04f));
    if (Transform* body = shooter()) {
        if (CameraControl* camera = kitscene::cameraControlOf(engine(), body->object()))
            camera->recoil(recoil);
    }
    EnemyRoster::of(engine()).noise(origin, noiseRadius);
    fired.invoke();
    if (bulletsInMagazine == 0) reload();
}

// The ray leaves from the eye while the tracer runs from the muzzle to the same end point, or to
// full range on a miss.
void WeaponBehaviour::pellet(Vec3 origin, Vec3 direction, Vec3 from) {
    RaycastHit h;
    const bool landed = PhysicsWorld::of(engine()).raycast(origin, direction, h, range, hitMask);
    const Vec3 end = landed ? h.point : origin + direction * range;
    WeaponEffects* fx = effects();
    if (fx) fx->bulletTracers(end - from, from, distance(from, end), 0, true);
    if (!landed) return;
    hit(h, origin, direction);
    if (fx) fx->impactEffects(h.collider, h.point, false, false, h.normal);
}

void WeaponBehaviour::strike() {
    nextShot_ = engine().clock().time + fireRate;
    Vec3 origin, forward;
    aimRay(origin, forward);
    kitmedia::playSound(object(), "melee", 0.8f, engine().random().range(0.95f, 1.05f));
    // Raised before the ray is cast, so a swing that misses is announced too.
    fired.invoke();
    RaycastHit h;
    if (!PhysicsWorld::of(engine()).raycast(origin, forward, h, range, hitMask)) return;
    hit(h, origin, forward);
    if (WeaponEffects* fx = effects())
        fx->impactEffects(h.collider, h.point, false, true, h.normal);
}

// A body part is looked for on the object itself before an enemy among its parents, because a part
// knows whether it is the head. Anything else is treated as a prop.
void WeaponBehaviour::hit(const RaycastHit& h, Vec3 origin, Vec3 direction) {
    if (!h.object) return;
    SceneObject& o = *h.object;
    Transform* attacker = shooter();
    if (auto* part = o.getComponent<BodyPartDamage>()) {
        // A dead enemy's body still stops bullets, and that is all.
        if (part->enemyAlive()) {
            const bool head = part->kind == BodyPartDamage::Kind::Head;
            part->applyDamage({.amount = damage,
                               .direction = direction,
                               .attackerPosition = origin,
                               .attacker = attacker,
                               .byPlayer = true});
            if (head) hooks::headShot(o);
            landedOnEnemy(head);
        }
    } else if (auto* enemy = o.getComponentInParent<EnemyDamage>()) {
        // Read before the damage is applied, so the blow that kills still counts as a hit on a
        // living enemy.
        const bool living = !enemy->dead();
        enemy->applyDamage({.amount = damage,
                            .direction = direction,
                            .attackerPosition = origin,
                            .attacker = attacker,
                            .byPlayer = true,
                            .hitBody = h.rigidBody,
                            .bodyForce = force});
        if (living) landedOnEnemy(false);
    } else {
        damageProp(o, damage);
    }
    if (RigidBody* body = h.rigidBody; body && !body->isKinematic && body->isActiveAndEnabled()) {
        // Dividing by the step makes a force applied for one physics step act as an impulse: 5 at
        // a 0.02 s step becomes 250. The lower bound avoids dividing by zero.
        const float step = std::max(engine().clock().fixedDeltaTime, 1e-3f);
        body->addForceAtPosition(direction * (force / step), h.point);
    }
}

void WeaponBehaviour::landedOnEnemy(bool head) {
    // The player hears and sees every hit at the crosshair; a head shot rings apart.
    engine().service<HitFeedback>().record(head);
    kitmedia::playSound(object(), head ? "headshot" : "hitmarker", head ? 0.9f : 0.7f);
}

const WeaponBehaviour::AimLines& WeaponBehaviour::aimLines(int wanted) const {
    Vec3 origin, forward;
    aimRay(origin, forward);
    // Half the shots stray by less than about 0.7 of the cone's width.
    const float typical = currentSpread() * 0.7f * kDegToRad;
    const std::int64_t frame = engine().clock().frameCount;
    // Outside the frame pass the world may have changed since (a test, the console): cast anew.
    const bool sameAim = engine().pass() == Engine::Pass::Tick && lines_.frame == frame &&
                         lines_.origin == origin && lines_.forward == forward &&
                         lines_.typical == typical;
    if (!sameAim) {
        // With no spread every shot takes the centre line, so one sample is enough.
        lines_ = {.frame = frame,
                  .origin = origin,
                  .forward = forward,
                  .typical = typical,
                  .total = typical > 0 ? AimLines::kMost : 1};
    }
    const PhysicsWorld& physics = PhysicsWorld::of(engine());
    // The cast count lives in the cache, so asking for one line and then for all of them in the
    // same tick casts the centre only once.
    for (; lines_.cast < std::min(wanted, lines_.total); ++lines_.cast) {
        const int i = lines_.cast;
        const Vec3 direction =
            i == 0 ? forward : tilted(forward, typical, kTwoPi * 0.25f * static_cast<float>(i - 1));
        lines_.landed[i] = physics.raycast(origin, direction, lines_.hits[i], range, hitMask);
    }
    return lines_;
}

// On a miss h is left untouched.
bool WeaponBehaviour::firstHitOfAim(RaycastHit& h) const {
    const AimLines& lines = aimLines(1);
    if (lines.landed[0]) h = lines.hits[0];
    return lines.landed[0];
}

// A line that lands on nothing counts against the share: 2 of 5 lines meeting gives 0.4.
float WeaponBehaviour::shareOfShotsMeeting(
    const std::function<bool(const RaycastHit&)>& meets) const {
    const AimLines& lines = aimLines(AimLines::kMost);
    int met = 0;
    for (int i = 0; i < lines.total; ++i)
        met += lines.landed[i] && meets(lines.hits[i]);
    return static_cast<float>(met) / static_cast<float>(lines.total);
}

// Follows the same order as hit(), so the answer matches what a shot would count as a living
// enemy.
bool WeaponBehaviour::aimsAtLivingEnemy() const {
    return shareOfShotsMeeting([](const RaycastHit& h) {
               if (!h.object) return false;
               if (auto* part = h.object->getComponent<BodyPartDamage>()) return part->enemyAlive();
               auto* enemy = h.object->getComponentInParent<EnemyDamage>();
               return enemy && !enemy->dead();
           }) >= kLikelyShare;
}

bool WeaponBehaviour::throwGrenade() {
    if (!isGrenade || ammo <= 0) return false;
    const double now = engine().clock().time;
    if (now < nextShot_) return false;
    // However short the fire rate is set, throws stay at least 0.8 s apart.
    nextShot_ = now + std::max(fireRate, 0.8f);
    --ammo;
    Vec3 origin, forward;
    aimRay(origin, forward);

    SceneObject& g = engine().createObject("Grenade");
    g.setLayer(kIgnoreRaycastLayer);  // the player's and the enemies' rays fly past it
    g.transform().setPosition(origin + forward * 0.6f + Vec3{0, -0.15f, 0});
    // Big and bright enough to follow in flight against any ground.
    g.transform().setLocalScale({0.16f, 0.16f, 0.16f});
    g.addComponent<MeshRenderer>(MeshRenderer::Shape::Sphere, Color::hex(0x9aae3c));
    g.addComponent<SphereCollider>(0.5f);
    RigidBody& body = g.addComponent<RigidBody>();
    body.mass = 0.4f;
    body.drag = 0.1f;
    Grenade& grenade = g.addComponent<Grenade>();
    grenade.fuse = fuse;
    grenade.blastRadius = blastRadius;
    grenade.blastDamage = blastDamage;
    // Passed on by the grenade as the attacker of its blast.
    if (Transform* t = shooter()) grenade.thrower = &t->object();
    Vec3 carried;
    if (Transform* t = shooter()) {
        if (auto* move = t->object().getComponent<PlayerMovement>()) carried = move->velocity();
    }
    // The thrower's own velocity is added, so a grenade thrown on the run keeps pace with the
    // runner; the 2.5 upwards gives it an arc.
    body.setVelocity(forward * throwSpeed + Vec3{0, 2.5f, 0} + carried);
    kitmedia::playSound(object(), "melee", 0.5f, 0.7f);
    fired.invoke();
    return true;
}

}  // namespace sl
