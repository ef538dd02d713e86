#pragma once

#include "_Level_Scripts/Mission.h"

namespace game {

// Mission 3: a single enemy; won when it falls.
class Level_3 : public Mission {
public:
    sl::Ref<sl::SceneObject> spawnPoint;
    bool once = true;

protected:
    void firstFrame() override;
    void frameTick() override;
};

}  // namespace game
