#pragma once

#include "_Level_Scripts/MissionObjective.h"

namespace game {

// Mission 5's objective: pick up the file. It vanishes from view at once; 3 s later the
// mission's flag is set and its object hidden.
class pick_file : public MissionObjective {
public:
    static constexpr float kPickTime = 3.0f;

    sl::Ref<sl::SceneObject> file;

    pick_file();

protected:
    const char* message() const override { return "File Picked"; }
    void carryOut() override;

private:
    sl::Routine Completed();
};

}  // namespace game
