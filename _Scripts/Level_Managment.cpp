/*
 * Runs a level from its start to its completion. firstFrame picks the enemy templates, resets the
 * match counters, finds the level, moves the player and gathers spawn points, then starts a
 * routine that checks the counters at intervals. Progress passes through the store: this code
 * raises Present_NPCs and Max_NPCs as it spawns, and completes the level when it finds Kills at
 * the quota. The order in firstFrame matters, since the later steps index by current_Level.
 */
#include "_Scripts/Level_Managment.h"

#include <string>

#include "_Scripts/GameManager.h"
#include "_Scripts/StoreKeys.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/store/store.h"

namespace game {

sl::Ref<Level_Managment> Level_Managment::instance;

Level_Managment::Level_Managment() {
    // The name must match the string that firstFrame passes to startRoutine.
    registerRoutine("DelayFunction", [this] { return DelayFunction(); });
}

void Level_Managment::created() {
    sl::claimInstance(instance, this);
}

void Level_Managment::firstFrame() {
    sl::Store::current().setInt(keys::Human_Selected, 1);
    chooseTemplates();
    // Runs before storedLevelIndex because it gives a missing Level_Number its first value.
    resetMatch();
    current_Level = storedLevelIndex();
    // With no levels, chk stays false and no routine starts, so Level is not indexed with -1.
    if (current_Level < 0) return;
    sl::Log::debug("Level_Managment: level " + std::to_string(current_Level + 1));
    placePlayer();
    collectSpawnPoints();
    // Set before the routine starts, as the routine quits at its first check when chk is false.
    chk = true;
    startRoutine("DelayFunction");
}

// Zombie_Selected is tested first, so a stored 1 there wins although firstFrame has just set
// Human_Selected to 1. Without a controller NPC_s keeps what it held, and count is still taken
// from it.
void Level_Managment::chooseTemplates() {
    GameManager* manager = GameManager::instance.get();
    if (!manager) {
        sl::Log::error("Level_Managment: no gameplay controller, the scene's templates stay");
    } else if (sl::Store::current().getInt(keys::Zombie_Selected) == 1) {
        NPC_s = manager->ZombiesNPC;
    } else {
        NPC_s = manager->HumanNPC;  // "Human_Selected" was just set
    }
    count = static_cast<int>(NPC_s.size());
}

// The level numbers are only given a first value, so progress survives between matches, while the
// match counters go back to 0.
void Level_Managment::resetMatch() {
    sl::Store& store = sl::Store::current();
    if (!store.hasKey(keys::Level_Number)) store.setInt(keys::Level_Number, 1);
    store.setInt(keys::Kills, 0);
    if (!store.hasKey(keys::Level_Number_T0_Show)) store.setInt(keys::Level_Number_T0_Show, 1);
    store.setInt(keys::Present_NPCs, 0);
    store.setInt(keys::Max_NPCs, 0);
    store.setInt(keys::HeadShot, 0);
}

// The zero-based level to play. A stored number past the last level (or below 1) plays
// level 1 and is stored so; -1 when the scene has no levels at all.
int Level_Managment::storedLevelIndex() {
    if (Level.empty()) {
        sl::Log::error("Level_Managment: the scene has no levels");
        return -1;
    }
    sl::Store& store = sl::Store::current();
    const int stored = store.getInt(keys::Level_Number);
    // With 5 levels, a stored 5 gives index 4, while 6 falls through to level 1.
    if (stored >= 1 && stored <= static_cast<int>(Level.size())) return stored - 1;
    sl::Log::warning("Level_Managment: no level " + std::to_string(stored) + ", playing level 1");
    store.setInt(keys::Level_Number, 1);
    store.setInt(keys::Level_Number_T0_Show, 1);
    return 0;
}

void Level_Managment::placePlayer() {
    const auto index = static_cast<std::size_t>(current_Level);
    if (index >= object().childCount()) {
        sl::Log::error("Level_Managment: no start point for level " +
                       std::to_string(current_Level + 1));
        return;
    }
    GameManager* manager = GameManager::instance.get();
    if (!manager || !manager->FPS_Player) {
        sl::Log::error("Level_Managment: no player to place");
        return;
    }
    // Copies the position only; the player's rotation is not touched.
    manager->FPS_Player->transform().setPosition(object().child(index).transform().position());
}

void Level_Managment::collectSpawnPoints() {
    level& current = Level[static_cast<std::size_t>(current_Level)];
    // Drops any points the list already holds, so the random choice is limited to this level's
    // children.
    current.Spawnpoints.clear();
    spawnpointlenght = 0;
    const auto index = static_cast<std::size_t>(current_Level);
    if (index >= object().childCount()) return;
    sl::SceneObject& start = object().child(index);
    const int wanted = current.maximum_Npcs;
    const int present = static_cast<int>(start.childCount());
    if (present < wanted) {
        sl::Log::error("Level_Managment: level " + std::to_string(current_Level + 1) + " has " +
                       std::to_string(present) + " spawn points for a quota of " +
                       std::to_string(wanted));
    }
    // Takes the first children up to the quota: with 6 children, a quota of 4 uses 4 and a quota
    // of 10 uses all 6.
    for (int i = 0; i < wanted && i < present; ++i)
        current.Spawnpoints.emplace_back(&start.child(static_cast<std::size_t>(i)));
    spawnpointlenght = static_cast<int>(current.Spawnpoints.size());
}

sl::Routine Level_Managment::DelayFunction() {
    // This reference is held across the waits, so Level must not be resized while the routine
    // runs.
    const level& current = Level[static_cast<std::size_t>(current_Level)];
    sl::Store& store = sl::Store::current();
    for (;;) {
        co_await sl::wait(kCheckDelay);
        if (!chk) co_return;
        sl::Log::debug("Level_Managment: kills " + std::to_string(store.getInt(keys::Kills)) +
                       ", present " + std::to_string(store.getInt(keys::Present_NPCs)));
        // Completion comes before the quota stop: with several enemies at once more than the
        // quota may have been spawned, and the level must still end once the quota is killed.
        bool completedNow = false;
        if (store.getInt(keys::Kills) >= current.maximum_Npcs) {
            co_await sl::wait(kCompleteDelay);
            complete();
            completedNow = true;
        }
        if (!completedNow && store.getInt(keys::Max_NPCs) > current.maximum_Npcs) co_return;
        // At most one enemy per pass: with a limit of 3, delay_time 1 and no kills, enemies appear
        // after about 2, 5 and 8 seconds.
        if (store.getInt(keys::Present_NPCs) < current.Spawned_same_time) spawnOne(current);
        co_await sl::wait(static_cast<float>(current.delay_time));
    }
}

void Level_Managment::complete() {
    if (GameManager* manager = GameManager::instance.get()) {
        manager->Game_Complete();
    } else {
        sl::Log::error("Level_Managment: no gameplay controller to complete the level");
    }
    sl::Store& store = sl::Store::current();
    // Raised after Game_Complete, so the store still holds the finished level's number when that
    // call begins. Past the last level, storedLevelIndex goes back to 1 at the next start.
    store.addInt(keys::Level_Number, 1);
    store.addInt(keys::Level_Number_T0_Show, 1);
    // Makes the routine end at its next check, so it completes the level once.
    chk = false;
}

void Level_Managment::spawnOne(const level& current) {
    const sl::TemplateRef* tmpl = nullptr;
    const sl::Ref<sl::SceneObject>* point = nullptr;
    if (count > 0 && count <= static_cast<int>(NPC_s.size()))
        tmpl = &NPC_s[static_cast<std::size_t>(sl::Random::global().range(count))];
    if (spawnpointlenght > 0 && spawnpointlenght <= static_cast<int>(current.Spawnpoints.size()))
        point = &current.Spawnpoints[static_cast<std::size_t>(
            sl::Random::global().range(spawnpointlenght))];
    // An empty list leaves its pointer null, so this one test covers both an empty list and an
    // unset entry.
    if (!tmpl || !*tmpl || !point || !*point) {
        // The routine may try again on each pass, so the flag keeps this to one log line.
        if (!reportedNoSpawn_) sl::Log::error("Level_Managment: nothing to spawn or nowhere to");
        reportedNoSpawn_ = true;
        return;
    }
    sl::Store& store = sl::Store::current();
    // Counted before instantiate, so code that runs during creation already finds the new enemy in
    // the totals.
    store.addInt(keys::Present_NPCs, 1);
    store.addInt(keys::Max_NPCs, 1);
    engine().instantiate(*tmpl, (*point)->transform().position(), sl::Quat::identity());
}

}  // namespace game
