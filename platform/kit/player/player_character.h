#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace sl {

class SceneObject;
class Transform;

// The player's hit points and damage routine, on the player object. The game reads
// `hitPoints` every frame and hears about every hit through the kit's hooks.
class PlayerCharacter : public Component {
public:
    float hitPoints = 100;
    float maxHitPoints = 100;
    bool invulnerable = false;  // hits still hurt (feedback, hooks) but cost nothing
    bool blocking = false;      // while set, hits are absorbed without a trace
    // The object carrying the WeaponEffects component, normally the weapons manager's.
    Ref<SceneObject> weaponObject;

    // Regeneration: off unless the game turns it on.
    bool regenerate = false;
    float regenerationDelay = 5.0f;  // seconds after the last hit
    float regenerationRate = 5.0f;   // hit points per second
    float painKick = 3.0f;           // degrees the view jerks on a hit

    Event<> died;

    // Every hit on the player ends here: enemies' shots and blows, explosions, the lean
    // proxy's receiver. `attacker` may be null (the indicator then has nowhere to point).
    void applyDamage(float amount, Transform* attacker, bool melee);
    bool dead() const { return dying_ || hitPoints < 1.0f; }
    void heal(float amount);

protected:
    void frameTick() override;

private:
    void painFeedback(Transform* attacker, bool melee);
    void startDeath();

    bool dying_ = false;
    double lastHurt_ = -1e9;
};

}  // namespace sl
