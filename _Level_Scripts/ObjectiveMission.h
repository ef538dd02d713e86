#pragma once

#include "_Level_Scripts/Mission.h"

namespace game {

// Missions 5, 6 and 8: four enemies, one more at each of the first three kills, and an
// objective the player must carry out; won when all four are down and the objective's flag
// is set, in either order.
class ObjectiveMission : public Mission {
public:
    SpawnPoints spawnPoints;  // filled from the children on the first frame
    bool once = true;
    bool once1 = true;
    bool once2 = true;

protected:
    virtual sl::Ref<sl::SceneObject>& objective() = 0;
    virtual bool& objectiveDone() = 0;

    void firstFrame() override;
    void frameTick() override;

private:
    // A repeated objective sets its flag again; the mission is still won only once.
    bool won_ = false;
};

}  // namespace game
