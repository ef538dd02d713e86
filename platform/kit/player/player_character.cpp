/*
 * Takes a hit from lost points through pain feedback and hooks to death, and refills the points
 * after a quiet spell. Death runs once, turning off input and the weapon object before it tells
 * the listeners.
 */
#include "platform/kit/player/player_character.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/kit/hooks.h"
#include "platform/kit/hud/damage_indicator.h"
#include "platform/kit/kit_media.h"
#include "platform/kit/kit_scene.h"
#include "platform/kit/player/camera_control.h"
#include "platform/kit/player/player_input.h"

namespace sl {

void PlayerCharacter::applyDamage(float amount, Transform* attacker, bool melee) {
    if (hitPoints < 1.0f) return;  // already down: a dead player takes no more hits
    if (blocking) return;
    if (!invulnerable) hitPoints = std::max(0.0f, hitPoints - amount);
    // Set for invulnerable hits too, so they also hold off regeneration.
    lastHurt_ = engine().clock().time;
    painFeedback(attacker, melee);
    hooks::playerHurt(engine());
    // A remainder below one point is fatal: 10 less 9.5 leaves 0.5, and the player dies.
    if (hitPoints < 1.0f) {
        hooks::playerFatal(engine());
        startDeath();
    }
}

void PlayerCharacter::heal(float amount) {
    if (dead()) return;
    hitPoints = std::min(maxHitPoints, hitPoints + amount);
}

void PlayerCharacter::painFeedback(Transform* attacker, bool melee) {
    if (CameraControl* camera = kitscene::cameraControlOf(engine(), object()))
        camera->kick(melee ? painKick * 1.5f : painKick);
    kitmedia::playSound(object(), "flesh", 0.9f, engine().random().range(0.9f, 1.1f));
    if (attacker) {
        if (DamageIndicator* indicator = DamageIndicator::current())
            indicator->request(attacker->object());
    }
}

void PlayerCharacter::startDeath() {
    if (dying_) return;
    // From here dead() stays true even if hitPoints is raised from outside, so neither heal() nor
    // regeneration brings the player back.
    dying_ = true;
    if (auto* input = object().getComponent<PlayerInput>()) input->inputEnabled = false;
    if (CameraControl* camera = kitscene::cameraControlOf(engine(), object())) camera->playDeath();
    // The view drops and rolls as the player falls: the gun in hand would float in the air.
    if (SceneObject* weapon = weaponObject.get()) weapon->setActive(false);
    died.invoke();
}

void PlayerCharacter::frameTick() {
    if (!regenerate || dead() || hitPoints >= maxHitPoints) return;
    const Clock& clock = engine().clock();
    // lastHurt_ starts far in the past, so a player who was never hit does not wait out the delay.
    if (clock.time - lastHurt_ < regenerationDelay) return;
    hitPoints = std::min(maxHitPoints, hitPoints + regenerationRate * clock.deltaTime);
}

}  // namespace sl
