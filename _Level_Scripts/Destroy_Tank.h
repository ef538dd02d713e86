#pragma once

#include "_Level_Scripts/DemolitionObjective.h"

namespace game {

// Mission 6's objective: plant a charge on the tank.
class Destroy_Tank : public DemolitionObjective {
protected:
    void setMissionFlag() override;
};

}  // namespace game
