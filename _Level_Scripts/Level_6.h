#pragma once

#include "_Level_Scripts/ObjectiveMission.h"

namespace game {

// Mission 6: four enemies, and the tank must be destroyed.
class Level_6 : public ObjectiveMission {
public:
    sl::Ref<sl::SceneObject> Tank;
    static sl::Ref<Level_6> instance;
    bool Tank_Destroyed = false;

protected:
    void created() override { sl::claimInstance(instance, this); }
    sl::Ref<sl::SceneObject>& objective() override { return Tank; }
    bool& objectiveDone() override { return Tank_Destroyed; }
};

}  // namespace game
