#pragma once

#include "_Level_Scripts/ObjectiveMission.h"

namespace game {

// Mission 8: four enemies, and the communication equipment must be destroyed.
class Level_8 : public ObjectiveMission {
public:
    sl::Ref<sl::SceneObject> Communication_Equip;
    static sl::Ref<Level_8> instance;
    bool Com_Destroyed = false;

protected:
    void created() override { sl::claimInstance(instance, this); }
    sl::Ref<sl::SceneObject>& objective() override { return Communication_Equip; }
    bool& objectiveDone() override { return Com_Destroyed; }
};

}  // namespace game
