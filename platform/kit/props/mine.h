#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace sl {

class SceneObject;

// A buried charge: it goes off when the player's body steps into its trigger volume (a
// trigger collider on the same object) or when something damages it.
class Mine : public Component {
public:
    float blastRadius = 4.0f;
    float blastDamage = 120.0f;
    float blastForce = 10.0f;
    float armDelay = 0.5f;  // seconds after the scene starts before a step sets it off
    Event<> exploded;

    void applyDamage(float amount);
    void explode();
    bool hasExploded() const { return exploded_; }

protected:
    void created() override;
    void frameTick() override;
    void triggerEnter(SceneObject& other) override;

private:
    bool exploded_ = false;
    bool triggered_ = false;
    double armedAt_ = 0;
};

}  // namespace sl
