#pragma once

#include "_Level_Scripts/Mission.h"

namespace game {

// Mission 1: one guard at the start, the second when the first falls; won at two kills.
class Level_1 : public Mission {
public:
    SpawnPoints spawnPoints;  // set in the scene, at least two
    bool once = true;
    bool once1 = true;

protected:
    void firstFrame() override;
    void frameTick() override;
};

}  // namespace game
