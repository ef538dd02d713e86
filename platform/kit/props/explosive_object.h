#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace sl {

class SceneObject;

// A prop that blows up when its hit points run out (fuel drums, gas bottles, the tank's
// charge): area damage to enemies, the player and other props around it, then it is gone.
class ExplosiveObject : public Component {
public:
    float hitPoints = 20;
    float blastRadius = 7.0f;
    float blastDamage = 150.0f;  // at the centre; it falls off towards the edge
    float blastForce = 12.0f;    // push on loose bodies at the centre
    Ref<SceneObject> wreck;      // shown in its place, when set
    Event<> exploded;

    void applyDamage(float amount);
    void explode();
    bool hasExploded() const { return exploded_; }

private:
    bool exploded_ = false;
};

}  // namespace sl
