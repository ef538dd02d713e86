#pragma once

#include "_Level_Scripts/Mission.h"

namespace game {

// Mission 10: a squad of eight arriving in waves; won by five head hits, lost when the eighth
// enemy falls first.
class Level_10 : public Mission {
public:
    SpawnPoints spawnPoints;  // filled from the children on the first frame, at least four
    bool once = true;
    bool once1 = true;
    bool once2 = true;
    bool once3 = true;
    bool once4 = true;
    bool done = true;
    bool fail = true;

protected:
    void firstFrame() override;
    void frameTick() override;
};

}  // namespace game
