#pragma once

#include "_Level_Scripts/Level_3.h"

namespace game {

// Mission 4: mission 3's single target, with the sniper rifle handed to the player on top of
// the chosen weapon.
class Level_4 : public Level_3 {
public:
    sl::Ref<sl::SceneObject> sniper_unlock;
    sl::Ref<sl::SceneObject> scarf;
    sl::Ref<sl::SceneObject> sniper;  // carries the sniper rifle's weapon behaviour

protected:
    void firstFrame() override;
};

}  // namespace game
