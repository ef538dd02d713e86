#pragma once

#include "_Level_Scripts/Mission.h"

namespace game {

// Mission 9: three attackers from three approaches at once; won when all three fall.
class Level_9 : public Mission {
public:
    sl::Ref<sl::SceneObject> spawnPoint;
    sl::Ref<sl::SceneObject> spawnpoint1;
    sl::Ref<sl::SceneObject> spawnpoint2;
    bool once = true;

protected:
    void firstFrame() override;
    void frameTick() override;
};

}  // namespace game
