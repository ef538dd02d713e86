#pragma once

#include "_Level_Scripts/ObjectiveMission.h"

namespace game {

// Mission 5: four enemies, and the file must be picked up.
class Level_5 : public ObjectiveMission {
public:
    sl::Ref<sl::SceneObject> File;
    static sl::Ref<Level_5> instance;
    bool File_Picked = false;

protected:
    void created() override { sl::claimInstance(instance, this); }
    sl::Ref<sl::SceneObject>& objective() override { return File; }
    bool& objectiveDone() override { return File_Picked; }
};

}  // namespace game
