/*
 * Turns the AI's attack signal into shots or blows. A melee attack strikes at once; otherwise the
 * signal opens a burst whose first shot goes off immediately, and the frame tick fires the rest at
 * the set rate. Both ways end in the same firing step, which resolves the hit and keeps the
 * counters. The shot that empties the clip starts the reload routine, and no burst starts or
 * continues until that has refilled the clip.
 */
#include "platform/kit/enemies/simple_enemy_gun.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/kit/enemies/enemy_ai.h"
#include "platform/kit/kit_media.h"
#include "platform/kit/layers.h"
#include "platform/kit/player/player_movement.h"
#include "platform/kit/weapons/weapon_effects.h"

namespace sl {
namespace {

constexpr float kPointBlank = 2.5f;  // closer than this the aim is exact

}  // namespace

void SimpleEnemyGun::created() {
    ai_ = object().getComponent<EnemyAI>();
    bulletsLeft_ = bulletsPerClip;
    // Without an EnemyAI on the same object nothing is subscribed, so the gun stays silent.
    if (EnemyAI* ai = ai_.get()) ai->attack.add(*this, [this] { onAttack(); });
}

bool SimpleEnemyGun::targetValid() const {
    EnemyAI* ai = ai_.get();
    if (!ai || !ai->target()) return false;
    EnemyAI* other = ai->targetAI();
    // A target that has no EnemyAI of its own counts as valid; one that has is valid only while
    // that AI is enabled.
    return !other || other->isEnabled();
}

void SimpleEnemyGun::onAttack() {
    if (!isActiveAndEnabled()) return;
    if (melee) {
        strike();
        return;
    }
    // A signal that arrives during a burst is dropped, so it neither lengthens nor restarts the
    // burst.
    if (reloading_ || bulletsLeft_ <= 0 || burstLeft_ > 0) return;
    // With the defaults this gives 3 + 0 or 1, so 3 or 4 shots: one fired below, the other 2 or 3
    // by frameTick().
    burstLeft_ = burstShots + engine().random().range(randomShots);
    nextShot_ = engine().clock().time;
    shoot();
    --burstLeft_;
}

void SimpleEnemyGun::frameTick() {
    if (burstLeft_ <= 0) return;
    if (!targetValid() || reloading_ || bulletsLeft_ <= 0) {
        // The rest of the burst is discarded, not paused: after a reload the gun waits for a new
        // attack signal.
        burstLeft_ = 0;
        return;
    }
    // At most one shot a frame, and shoot() counts the next delay from the current time, so a long
    // frame slows a burst instead of releasing several shots together.
    if (engine().clock().time < nextShot_) return;
    shoot();
    --burstLeft_;
}

Vec3 SimpleEnemyGun::aimPoint(const PlayerRefs& refs) {
    EnemyAI& ai = *ai_;
    const Vec3 seen = ai.lastVisiblePosition;
    if (distance(transform().position(), seen) <= kPointBlank) return seen;
    Random& random = engine().random();
    const float x = random.range(-inaccuracy, inaccuracy);
    const float y = random.range(-inaccuracy, inaccuracy);
    const float z = random.range(-inaccuracy, inaccuracy);
    const Vec3 spread = seen + Vec3{x, y, z};
    const PlayerMovement* move = refs.movement.get();
    // The eye height is added only for a target that is not an AI and is not known to be crouched
    // or prone.
    if (ai.targetAI() || (move && (move->crouched() || move->prone()))) return spread;
    return spread + Vec3::up() * ai.targetEyeHeight;
}

void SimpleEnemyGun::fireAt(Vec3 aim, const PlayerRefs& refs) {
    EnemyAI& ai = *ai_;
    const Vec3 origin = transform().position() + Vec3{0, ai.eyeHeight, 0};
    const Vec3 to = aim - origin;
    const float length = to.length();
    // An aim point practically at the eye gives a zero direction, which avoids dividing by a
    // length near zero.
    EnemyShot shot{.shooter = &object(),
                   .origin = origin,
                   .direction = length > 1e-5f ? to / length : Vec3{},
                   .length = length,
                   .mask = ai.sightMask,
                   .damage = damage,
                   .force = force,
                   .melee = melee,
                   .effects = refs.effects.get()};
    if (!melee) shot.tracerFrom = muzzle ? muzzle->transform().position() : origin;
    const ShotOutcome outcome = fireEnemyShot(engine(), shot, hits_);
    if (outcome.damaged && (outcome.layer == kPlayerLayer || outcome.layer == kLeanLayer))
        ++hitsOnPlayer_;
    ++shotsFired_;
}

void SimpleEnemyGun::shoot() {
    nextShot_ = engine().clock().time + fireRate;
    const PlayerRefs refs = findPlayerRefs(engine(), ai_.get());
    fireAt(aimPoint(refs), refs);
    kitmedia::playSound(object(), shotSound, 0.8f, engine().random().range(0.86f, 1.0f));
    if (--bulletsLeft_ <= 0) startRoutine(reload(), "reload");
}

// A blow is a shot that reaches only as far as the arm, straight at the target.
void SimpleEnemyGun::strike() {
    EnemyAI& ai = *ai_;
    if (!targetValid()) return;
    Vec3 to = ai.lastVisiblePosition - transform().position();
    // Height is ignored for the reach test only; the blow itself still runs from the eye to the
    // full target position.
    to.y = 0;
    if (to.length() > ai.attackRange + 0.3f) return;
    fireAt(ai.lastVisiblePosition, findPlayerRefs(engine(), &ai));
    kitmedia::playSound(object(), "melee", 0.9f, engine().random().range(0.9f, 1.1f));
}

Routine SimpleEnemyGun::reload() {
    // With no spare ammo reloading_ stays false, and the empty clip alone keeps onAttack() from
    // firing.
    if (ammo <= 0) co_return;
    reloading_ = true;
    kitmedia::playSound(object(), "reload", 0.7f);
    if (EnemyAI* ai = ai_.get())
        kitmedia::setAnimState(ai->animatedModel.get(), EnemyAI::kAnimReload);
    co_await wait(reloadTime);
    // Takes no more than is left: an empty clip of 30 with 12 spare rounds ends at 12 loaded and 0
    // spare.
    const int take = std::min(bulletsPerClip - bulletsLeft_, ammo);
    bulletsLeft_ += take;
    ammo -= take;
    reloading_ = false;
}

}  // namespace sl
