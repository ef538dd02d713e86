#pragma once

#include "_Level_Scripts/MissionObjective.h"
#include "_Scripts/RoutineNames.h"

namespace game {

// A charge planted on a target: 3 s after the press the blast shows and the target is gone,
// 2 s later the mission's flag is set.
class DemolitionObjective : public MissionObjective {
public:
    static constexpr float kFuse = 3.0f;
    static constexpr float kAfterBlast = 2.0f;

    sl::Ref<sl::SceneObject> blast_particles;
    sl::Ref<sl::SceneObject> particles;
    sl::Ref<sl::SceneObject> Object_To_Destroy;

    DemolitionObjective();

protected:
    // Sets the flag on the mission script's instance.
    virtual void setMissionFlag() = 0;

    const char* message() const override { return "Bomb Attached, Move away"; }
    void playerEntered() override;
    void carryOut() override { startRoutine(routines::Blast); }

private:
    sl::Routine Blast();
    sl::Routine Completed();
};

}  // namespace game
