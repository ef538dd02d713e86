#include "_Level_Scripts/Story_Levels.h"

#include "_Scripts/GameManager.h"
#include "_Scripts/RoutineNames.h"
#include "_Scripts/StoreKeys.h"
#include "_Scripts/MissionProgress.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

namespace game {

sl::Ref<Story_Levels> Story_Levels::instance;

Story_Levels::Story_Levels() {
    registerRoutine(routines::Completed, [this] { return Completed(); });
}

void Story_Levels::created() {
    sl::claimInstance(instance, this);
}

void Story_Levels::firstFrame() {
    sl::Store& store = sl::Store::current();
    if (!store.hasKey(keys::Level_Number)) store.setInt(keys::Level_Number, 1);
    store.setInt(keys::HeadShot, 0);
    store.setInt(keys::Kills, 0);
    chooseEnemyTemplates();
    // Past the last mission the story starts over; a number of 0 or less names no mission and
    // is treated the same way.
    int stored = store.getInt(keys::Level_Number);
    if (stored > missionCount() || stored < 1) {
        // One past the last mission is where mission 10 leaves it; anything else is damage.
        if (stored != missionCount() + 1) {
            sl::Log::warning("Story_Levels: stored Level_Number " + std::to_string(stored) +
                             " names no mission; playing mission 1");
        }
        store.setInt(keys::Level_Number, 1);
    }
    if (Objective_Box) Objective_Box->setActive(true);
    // The label names the mission that plays: after seeding and wrapping, never 0 or 11.
    const int mission = store.getInt(keys::Level_Number);
    if (level) level->text = "Level:" + std::to_string(mission);
    startMission(mission);
}

void Story_Levels::chooseEnemyTemplates() {
    sl::Store& store = sl::Store::current();
    GameManager* manager = GameManager::instance.get();
    if (!manager) return;  // the scene's own templates stay
    if (store.getInt(keys::Zombie_Selected) == 1) {
        NPCS = manager->ZombiesNPC;
    } else if (store.getInt(keys::Human_Selected) == 1) {
        NPCS = manager->HumanNPC;
    }
}

void Story_Levels::startMission(int number) {
    const std::size_t index = static_cast<std::size_t>(number - 1);
    if (objective_text) {
        if (index < Level_Objectives.size()) {
            objective_text->text = Level_Objectives[index];
        } else {
            sl::Log::error("Story_Levels: no objective line for mission " + std::to_string(number));
        }
    }
    if (index < Levels.size() && Levels[index]) {
        Levels[index]->setActive(true);
    } else {
        sl::Log::error("Story_Levels: no mission object for mission " + std::to_string(number));
    }
    if (index < object().childCount()) {
        // Only the position: the player keeps facing the way the scene set it up.
        GameManager::instance->FPS_Player->transform().setPosition(
            object().child(index).transform().position());
    } else {
        sl::Log::error("Story_Levels: no start point for mission " + std::to_string(number));
    }
}

void Story_Levels::complete() {
    GameManager::instance->showHud(false);
    if (Objective_Complete) Objective_Complete->setActive(true);
    startRoutine(routines::Completed);
}

sl::Routine Story_Levels::Completed() {
    co_await sl::wait(kBannerTime);
    sl::Store& store = sl::Store::current();
    progress::reachMission(store.addInt(keys::Level_Number, 1));
    // The banner has said its piece; the complete panel's title takes its place.
    if (Objective_Complete) Objective_Complete->setActive(false);
    GameManager::instance->Game_Complete();
}

void Story_Levels::Fail() {
    GameManager::instance->Game_Fail();
}

}  // namespace game
