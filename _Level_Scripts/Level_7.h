#pragma once

#include "_Level_Scripts/Mission.h"

namespace game {

// Mission 7: a night patrol of five; one more arrives at 0, 1, 3 and 4 kills.
class Level_7 : public Mission {
public:
    SpawnPoints spawnPoints;  // filled from the children on the first frame
    bool once = true;
    bool once1 = true;
    bool once2 = true;
    bool once3 = true;
    bool once4 = true;

protected:
    void firstFrame() override;
    void frameTick() override;
};

}  // namespace game
