#pragma once

#include <string>
#include <vector>

#include "platform/core/ref.h"

namespace sl {
class SceneObject;
}

namespace game {

// One wave level: its trigger volumes (one per wave, in wave order), the pause after each
// spawned enemy, the time budget of a spawned wave and the extra enemies every wave gets.
struct LvlDetail {
    std::string LevelName;
    float DelayInSpwn = 0;
    std::vector<sl::Ref<sl::SceneObject>> Triggers;
    float CurrentWaveMaxTime = 0;
    int InitialEnemyValue = 0;
};

}  // namespace game
