#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace sl {

class SceneObject;

// A thrown grenade: a small physics ball that goes off when its fuse burns down, then is
// removed. The fuse runs in scaled time, so a paused game holds it.
class Grenade : public Component {
public:
    float fuse = 2.5f;
    float blastRadius = 6.0f;
    float blastDamage = 160.0f;
    float blastForce = 12.0f;
    Ref<SceneObject> thrower;  // the player who threw it (the attacker of its blast)
    bool byPlayer = true;
    Event<> exploded;

    void explode();
    bool hasExploded() const { return exploded_; }

protected:
    void firstFrame() override;

private:
    Routine countdown();
    bool exploded_ = false;
};

}  // namespace sl
