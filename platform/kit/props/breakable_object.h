#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace sl {

class SceneObject;

// A prop with hit points that breaks when they run out: it disappears and, when set, a
// broken version takes its place (crates, windows, the communication equipment).
class BreakableObject : public Component {
public:
    float hitPoints = 30;
    Ref<SceneObject> brokenVersion;  // shown at this object's place when it breaks
    Event<> broken;

    void applyDamage(float amount);
    bool isBroken() const { return broken_; }

private:
    void breakApart();
    bool broken_ = false;
};

}  // namespace sl
