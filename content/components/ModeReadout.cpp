/*
 * Rewrites the objective box every frame from the manager of the chosen mode, with the kills read
 * from the store. Survival takes a shown LevelOver object as the end of the run, and only then
 * does this code write to the store. Without a manager the level and wave readouts keep their last
 * text, while survival falls back to wave 0.
 */
#include "content/components/ModeReadout.h"

#include <string>

#include "_Level_Scripts/Survival_Manager.h"
#include "_Scripts/GameManager.h"
#include "_Scripts/Level_Managment.h"
#include "_Scripts/StoreKeys.h"
#include "platform/core/object.h"
#include "platform/store/store.h"
#include "platform/ui/text.h"
#include "wavespawner/WaveManager_New.h"

namespace sl::content {
namespace {

int kills() {
    return Store::current().getInt(game::keys::Kills);
}

}  // namespace

void ModeReadout::enabled() {
    if (box) box->setActive(true);
}

bool ModeReadout::runOver() const {
    game::GameManager* manager = game::GameManager::instance.get();
    return manager && manager->LevelOver && manager->LevelOver->activeSelf();
}

void ModeReadout::frameTick() {
    if (!title || !line) return;
    switch (mode) {
        case Mode::Survival:
            showSurvival();
            break;
        case Mode::Levels:
            showLevel();
            break;
        case Mode::WarZone:
            title->text = "JUNGLE";
            line->text = "Fight up the trail to the extraction point.";
            break;
        case Mode::Waves:
            showWaves();
            break;
    }
}

void ModeReadout::showSurvival() {
    game::Survival_Manager* survival = game::Survival_Manager::instance.get();
    const int wave = survival ? survival->wave : 0;
    title->text = "WAVE " + std::to_string(wave);
    Store& store = Store::current();
    if (runOver()) {
        // This runs on every frame after the run ends, but the strict comparison writes once per
        // new best: with 5 stored and wave 7 reached, the first frame stores 7 and the next finds
        // 7 > 7 false. The line below reads the store afterwards, so it already shows the new
        // best.
        if (wave > store.getInt(game::keys::Survival_Best_Wave))
            store.setInt(game::keys::Survival_Best_Wave, wave);
        line->text = "Run over: wave " + std::to_string(wave) + ", " + std::to_string(kills()) +
                     " down. Best: wave " +
                     std::to_string(store.getInt(game::keys::Survival_Best_Wave)) + ".";
        return;
    }
    const int size = survival ? survival->max_enemies : 0;
    line->text = "Hold the yard. This wave: " + std::to_string(size) + " hostiles.";
}

void ModeReadout::showLevel() {
    game::Level_Managment* levels = game::Level_Managment::instance.get();
    if (!levels || levels->Level.empty()) return;
    // A negative level becomes a huge index here, so the single bound check below rejects it along
    // with levels past the end.
    const auto index = static_cast<std::size_t>(levels->current_Level);
    if (index >= levels->Level.size()) return;
    title->text = "LEVEL " + std::to_string(levels->current_Level + 1);
    line->text = "Slum Street: take down " + std::to_string(levels->Level[index].maximum_Npcs) +
                 " hostiles (" + std::to_string(kills()) + " down).";
}

void ModeReadout::showWaves() {
    game::WaveManager_New* waves = game::WaveManager_New::instance.get();
    if (!waves || waves->Levels.empty()) return;
    const auto set = static_cast<std::size_t>(waves->currentLvl);
    const int total =
        set < waves->Levels.size() ? static_cast<int>(waves->Levels[set].Triggers.size()) : 0;
    title->text = "MOUNTAIN PASS";
    if (waves->allWavesReleased()) {
        line->text = "Every wave is in: clear the pass (" + std::to_string(kills()) + " down).";
    } else {
        // The wave counter starts from 0, so a value of 2 with five triggers reads "wave 3 of 5".
        line->text = "Push up the pass: wave " + std::to_string(waves->currentWave + 1) + " of " +
                     std::to_string(total) + ".";
    }
}

}  // namespace sl::content
