#include "_Level_Scripts/MissionObjective.h"

#include "_Level_Scripts/Story_Levels.h"

namespace game {

void MissionObjective::firstFrame() {
    // Bound for the rest of the scene: every objective that has started answers the one
    // shared button.
    Story_Levels::instance->Pick->onClick.add(*this, [this] { clicked(); });
}

void MissionObjective::showPick(bool shown) {
    Story_Levels::instance->Pick->object().setActive(shown);
}

void MissionObjective::triggerEnter(sl::SceneObject& other) {
    if (!other.compareTag("Player")) return;
    showPick(true);
    playerEntered();
}

void MissionObjective::triggerExit(sl::SceneObject& other) {
    if (!other.compareTag("Player")) return;
    showPick(false);
}

void MissionObjective::clicked() {
    showPick(false);
    Story_Levels::instance->objective_text->text = message();
    carryOut();
}

}  // namespace game
