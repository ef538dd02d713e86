#pragma once

#include "_Level_Scripts/DemolitionObjective.h"

namespace game {

// Mission 8's objective: blow up the relay station's communication equipment.
class Comunication_Equipment_Destroy : public DemolitionObjective {
protected:
    void setMissionFlag() override;
};

}  // namespace game
