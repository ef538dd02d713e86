#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"

namespace sl {

class RigidBody;

// A prop that hangs or stands still until it is hit, then falls: its rigid body, off until
// then, is turned on. Signs, lamps, loose planks.
class FallingObject : public Component {
public:
    Ref<RigidBody> body;  // found on the object when not set
    Event<> fell;

    void applyDamage(float amount);
    bool fallen() const { return fallen_; }

protected:
    void created() override;

private:
    bool fallen_ = false;
};

}  // namespace sl
