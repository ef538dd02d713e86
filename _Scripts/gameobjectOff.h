#pragma once

#include "platform/core/engine.h"

namespace game {

// Hides its own object when an event asks it to.
class gameobjectOff : public sl::Component {
public:
    void OffObject();
};

}  // namespace game
