#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/kit/enemies/hit.h"

namespace sl {

class EnemyAI;
class SceneObject;

// An enemy's hit points and death, on the object with its EnemyAI. Damage reaches it from
// its body parts (scaled by each part's multiplier), from explosions and from other
// enemies' shots. Once the hit points are at or below zero every further hit is ignored.
//
// On the killing hit `died` is raised exactly once, and before the death handling: its
// listeners still find the enemy as it was, its AI enabled. Then the AI and every component
// in `disableOnDeath` are disabled and the model tips over. The body-part colliders stay, so
// shots on the body still land (and do nothing).
class EnemyDamage : public Component {
public:
    float hitPoints = 100;
    Event<> died;
    std::vector<Ref<Component>> disableOnDeath;
    Ref<EnemyAI> ai;         // found on the object when not set
    Ref<SceneObject> model;  // what tips over: the AI's animated model when not set
    float fallTime = 0.7f;   // seconds the body takes to hit the floor

    void applyDamage(const Hit& hit);
    bool dead() const { return dead_; }
    // Whether the last hit came from the player (the kill, once dead).
    bool lastHitByPlayer() const { return lastHitByPlayer_; }

protected:
    void created() override;

private:
    void deathHandling(Vec3 attackDirection, RigidBody* hitBody, float bodyForce);
    Routine fall(Vec3 awayFrom);

    bool dead_ = false;
    bool lastHitByPlayer_ = false;
};

}  // namespace sl
