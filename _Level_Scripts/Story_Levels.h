#pragma once

#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace game {

// The mission director: starts the story mission stored under "Level_Number" (objective
// line, mission object, start point, enemy templates) and owns the common ending of a won
// mission. Its children are the missions' start points, in mission order.
class Story_Levels : public sl::Component {
public:
    static constexpr float kBannerTime = 5.0f;

    static sl::Ref<Story_Levels> instance;
    std::vector<sl::Ref<sl::SceneObject>> Levels;
    std::vector<sl::TemplateRef> NPCS;
    std::vector<std::string> Level_Objectives;
    sl::Ref<sl::SceneObject> Objective_Box;
    sl::Ref<sl::Text> objective_text;
    sl::Ref<sl::Button> Pick;
    sl::Ref<sl::Text> level;
    sl::Ref<sl::SceneObject> Objective_Complete;

    Story_Levels();

    void complete();
    void Fail();
    // The story's length: one mission object in `Levels` per mission, as the scene built them.
    int missionCount() const { return static_cast<int>(Levels.size()); }

protected:
    void created() override;
    void firstFrame() override;

private:
    sl::Routine Completed();
    void chooseEnemyTemplates();
    void startMission(int number);
};

}  // namespace game
