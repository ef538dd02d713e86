#pragma once

#include "platform/core/engine.h"

namespace game {

// A marker on scene objects: only its presence counts, it has no fields and no behaviour.
class Soilder_Active : public sl::Component {
public:
    ~Soilder_Active() override;
};

}  // namespace game
