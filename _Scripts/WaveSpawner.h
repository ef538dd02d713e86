#pragma once

#include "platform/core/engine.h"

namespace game {

// A marker on scene objects: only its presence counts, it has no fields and no behaviour.
class WaveSpawner : public sl::Component {
public:
    ~WaveSpawner() override;
};

}  // namespace game
