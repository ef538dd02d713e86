/*
 * Runs an enemy's gun as a small state machine: Fire lets off a shot, frameTick repeats Fire until
 * the burst is complete, and lateTick shows and hides the muzzle flash. The shooting flag and
 * shootStartTime space the shots by fireRate seconds, while doneShooting and shotsFired track the
 * burst. Both ticks rest when idle, and each shot wakes them. The shot that empties the magazine
 * starts Reload, and Fire does nothing until bullets are back.
 */
#include "enemy/NPCAttack.h"

#include <cmath>

#include "_Scripts/RoutineNames.h"
#include "platform/kit/enemies/enemy_ai.h"
#include "platform/kit/enemies/enemy_shot.h"
#include "platform/kit/kit_media.h"
#include "platform/kit/player/player_movement.h"
#include "platform/media/animator.h"
#include "platform/media/audio_source.h"

namespace game {
namespace {

constexpr float kPointBlank = 2.5f;
constexpr float kFlashShare = 0.33f;
constexpr float kShotVolume = 0.8f;

}  // namespace

NPCAttack::NPCAttack() {
    registerRoutine(routines::Reload, [this] { return Reload(); });
}

void NPCAttack::enabled() {
    findReferences();
    bulletsLeft = bulletsPerClip;
    // Puts the last shot two intervals in the past (-0.194 s at a fireRate of 0.097), so the ticks
    // take its cadence and flash as already over.
    shootStartTime = -2.0f * fireRate;
}

void NPCAttack::findReferences() {
    ai_ = object().getComponent<sl::EnemyAI>();
    sl::PlayerRefs refs = sl::findPlayerRefs(engine(), ai_.get());
    effects_ = refs.effects;
    player_ = refs.player;
    playerMovement_ = refs.movement;
    audio_ = object().getComponent<sl::AudioSource>();
}

// While shooting is set a call fires nothing; at most it clears the flag once fireRate has passed,
// and the next call fires.
void NPCAttack::Fire() {
    if (bulletsLeft == 0) return;
    if (reloading) {
        shooting = false;
        return;
    }
    if (!shooting) {
        FireOneShot();
        shootStartTime = now();
        shooting = true;
        doneShooting = false;
    } else if (shootStartTime + fireRate < now()) {
        shooting = false;
    }
}

// Accepts the player's body, the lean proxy or another AI that is still enabled; anything else,
// including no target, ends the burst.
bool NPCAttack::targetStillValid() const {
    if (!ai_) return false;
    const sl::Transform* target = ai_->target();
    if (!target) return false;
    if (target == ai_->playerBody()) return true;
    if (playerMovement_ && playerMovement_->leanProxy &&
        target == &playerMovement_->leanProxy->transform()) {
        return true;
    }
    const sl::EnemyAI* other = ai_->targetAI();
    return other && other->isActiveAndEnabled();
}

void NPCAttack::frameTick() {
    // Cleared before the Fire below, so a shot that is due leaves in this tick and not the next.
    if (now() > shootStartTime + fireRate) shooting = false;
    // The shot from the AI's own call counts too: with burstShots 3 and no random extra, the tick
    // adds two. If the magazine runs dry midway the burst stays open, and goes on after the reload
    // if the target is still valid.
    if (!doneShooting && shotsFired < burstShots + randShotsAmt && targetStillValid()) {
        Fire();
        if (!randBurstState) {
            randShotsAmt = randomShots > 0 ? sl::Random::global().range(randomShots) : 0;
            randBurstState = true;
        }
        return;
    }
    shotsFired = 0;
    doneShooting = true;
    randBurstState = false;
    // Between attacks the tick has nothing to do; the next shot wakes it.
    if (!shooting) rest(kFrameTick);
}

// Needs ai_ to be set. Within 2.5 of the last seen spot the aim is exact; beyond it each axis
// strays by up to inaccuracy. The eye height is added for an upright player, but not for another
// AI or a player crouched or prone.
sl::Vec3 NPCAttack::aimPoint() const {
    const sl::Vec3 last = ai_->lastVisiblePosition;
    if (sl::distance(transform().position(), last) <= kPointBlank) return last;
    sl::Random& random = sl::Random::global();
    // Drawn anew for x, then y, then z.
    float x = random.range(-inaccuracy, inaccuracy);
    float y = random.range(-inaccuracy, inaccuracy);
    float z = random.range(-inaccuracy, inaccuracy);
    sl::Vec3 spread = last + sl::Vec3{x, y, z};
    if (ai_->targetAI()) return spread;
    if (playerMovement_ && (playerMovement_->crouched() || playerMovement_->prone())) return spread;
    sl::Vec3 up = player_ ? player_->transform().up() : sl::Vec3::up();
    return spread + up * ai_->targetEyeHeight;
}

void NPCAttack::FireOneShot() {
    // An enemy placed before the AI found its player looks again.
    if (!effects_ || !playerMovement_) findReferences();
    targetPos = aimPoint();
    rayOrigin = transform().position() + sl::Vec3{0, ai_->eyeHeight, 0};
    sl::Vec3 toTarget = targetPos - rayOrigin;
    float length = toTarget.length();
    // A target on top of the origin gives a zero direction instead of a division by zero.
    targetDir = length > 0.00001f ? toTarget / length : sl::Vec3{};

    sl::EnemyShot shot{.shooter = &object(),
                       .origin = rayOrigin,
                       .direction = targetDir,
                       .length = length,
                       .mask = ai_->sightMask,
                       .damage = damage,
                       .force = force,
                       .melee = isMeleeAttack,
                       .effects = effects_.get()};
    // The ray starts at eye height, but the tracer is to start from the flash.
    if (muzzleFlash) shot.tracerFrom = muzzleFlash->transform().position();
    const sl::ShotOutcome outcome = sl::fireEnemyShot(engine(), shot, hits);
    hitObject = outcome.hit;
    if (outcome.damageDrawn) damageAmt = outcome.amount;

    playShotSound();
    --bulletsLeft;
    ++shotsFired;
    mFlashState = true;
    wake(kFrameTick | kLateTick);
    setEnabled(true);
    if (bulletsLeft == 0) startRoutine(routines::Reload);
}

// The scale cancels the source's volume: at 0.5 it is 0.8 / 0.5 = 1.6. The test for a volume above
// zero also guards that division.
void NPCAttack::playShotSound() {
    if (!audio_) return;
    audio_->clip = firesnd;
    audio_->pitch = sl::Random::global().range(fireFxRandPitch, 1.0f);
    // Heard at 0.8 whatever the source's own volume; a silent source plays nothing.
    if (audio_->volume > 0) audio_->playOneShot(firesnd, kShotVolume / audio_->volume);
}

sl::Routine NPCAttack::Reload() {
    // With no reserve the magazine stays at zero, and Fire keeps returning early.
    if (ammo <= 0) co_return;
    if (audio_) {
        audio_->volume = 1;
        // Undoes the random pitch that playShotSound leaves on the source.
        audio_->pitch = 1;
        audio_->playOneShot(reloadsnd, 1.0f / audio_->volume);
    }
    reloading = true;
    if (ai_ && ai_->animatedModel) {
        if (auto* animator = ai_->animatedModel->getComponentInChildren<sl::Animator>(true)) {
            animator->setInteger(sl::kitmedia::kAnimState, sl::EnemyAI::kAnimReload);
        }
    }
    co_await sl::wait(reloadTime);
    reloading = false;
    // A reserve of 150 and an empty magazine of 50 become 100 and 50; a last 30 all go in and
    // leave 0.
    if (ammo < bulletsPerClip) {
        bulletsLeft += ammo;
        ammo = 0;
    } else {
        ammo = ammo - bulletsPerClip + bulletsLeft;
        bulletsLeft = bulletsPerClip;
    }
}

void NPCAttack::lateTick() {
    // Hidden, and no shot since: a quiet gun's flash is not looked at until the next shot.
    if (!flashLit_ && !mFlashState) {
        rest(kLateTick);
        return;
    }
    if (!muzzleFlash) return;
    float sinceShot = now() - shootStartTime;
    // At a fireRate of 0.097 the flash lasts about 0.032 s. mFlashState marks a shot whose flash
    // has not been shown yet, so it is switched on once per shot.
    if (sinceShot < kFlashShare * fireRate) {
        if (mFlashState) {
            muzzleFlash->setEnabled(true);
            mFlashState = false;
            flashLit_ = true;
        }
    } else if (!mFlashState) {
        muzzleFlash->setEnabled(false);
        flashLit_ = false;
    }
}

}  // namespace game
