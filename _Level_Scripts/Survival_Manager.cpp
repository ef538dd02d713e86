/*
 * Drives survival play from the stored number of enemies present. The first frame resets the
 * counts, gathers templates and points and starts the first wave; from then on frameTick watches
 * for the number to drop to zero, re-sorts the points around the player and starts the next wave.
 * The flag once links the two halves: a successful spawn sets it, and launching a wave clears it.
 */
#include "_Level_Scripts/Survival_Manager.h"

#include <algorithm>
#include <string>

#include "_Scripts/GameManager.h"
#include "_Scripts/StoreKeys.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/store/store.h"

namespace game {

sl::Ref<Survival_Manager> Survival_Manager::instance;

Survival_Manager::Survival_Manager() {
    registerRoutine("Spawn_Enemies", [this] { return Spawn_Enemies(); });
    registerRoutine("Wait2Sec", [this] { return Wait2Sec(); });
}

void Survival_Manager::created() {
    sl::claimInstance(instance, this);
}

void Survival_Manager::firstFrame() {
    if (!player) player = engine().findWithTag("Player");
    sl::Store& store = sl::Store::current();
    store.setInt(keys::Present_NPCs, 0);
    store.setInt(keys::Kills, 0);
    chooseTemplates();
    collectSpawnPoints();
    // Sorting comes last because it needs both the player and the collected points; pointForEnemy
    // relies on the nearest-first order.
    Make_List_of_nearests();
    startRoutine("Spawn_Enemies");
}

void Survival_Manager::chooseTemplates() {
    GameManager* manager = GameManager::instance.get();
    if (!manager) return;  // the scene's own templates stay
    sl::Store& store = sl::Store::current();
    if (store.getInt(keys::Zombie_Selected) == 1) {
        NPCS = manager->ZombiesNPC;
    } else if (store.getInt(keys::Human_Selected) == 1) {
        NPCS = manager->HumanNPC;
    }
}

void Survival_Manager::collectSpawnPoints() {
    spawnPoints.clear();
    if (object().childCount() == 0) {
        sl::Log::error("Survival_Manager: no child holding the spawn points");
        return;
    }
    for (sl::Transform* point : object().child(0).transform().children())
        spawnPoints.emplace_back(point->object());
}

void Survival_Manager::Make_List_of_nearests() {
    if (!player) return;
    const sl::Vec3 from = player->transform().position();
    auto distance = [&from](const sl::Ref<sl::SceneObject>& point) {
        // An empty reference gets a huge distance and so sorts behind the real points.
        return point ? sl::distance(point->transform().position(), from) : 1e30f;
    };
    std::sort(spawnPoints.begin(), spawnPoints.end(),
              [&distance](const auto& a, const auto& b) { return distance(a) < distance(b); });
}

// Enemy i stands at the point ranked i + 3. A wave larger than the points past the two
// nearest goes round those points again; with fewer than three points every point is used.
sl::SceneObject* Survival_Manager::pointForEnemy(int enemy) const {
    const std::size_t points = spawnPoints.size();
    if (points == 0) return nullptr;
    // Skipping needs at least three points, which keeps usable above zero for the modulo below.
    // With five points, enemies 0, 1 and 2 take indices 2, 3 and 4, and enemy 3 returns to index
    // 2; with two points nothing is skipped and enemies 0, 1 and 2 take 0, 1 and 0.
    const std::size_t skipped = points > kSkippedNearest ? kSkippedNearest : 0;
    const std::size_t usable = points - skipped;
    return spawnPoints[skipped + static_cast<std::size_t>(enemy) % usable].get();
}

sl::Routine Survival_Manager::Spawn_Enemies() {
    co_await sl::wait(kWaveDelay);
    ++wave;
    sl::Log::debug("Survival_Manager: wave of " + std::to_string(max_enemies));
    for (int i = 0; i < max_enemies; ++i)
        spawnEnemy(i);
}

void Survival_Manager::spawnEnemy(int enemy) {
    sl::SceneObject* point = pointForEnemy(enemy);
    if (NPCS.empty() || !point) {
        if (!reportedNoSpawn_) sl::Log::error("Survival_Manager: no templates or spawn points");
        // Remembered so that a wave without templates or points logs the error once rather than
        // per enemy.
        reportedNoSpawn_ = true;
        return;
    }
    const sl::TemplateRef& tmpl =
        NPCS[static_cast<std::size_t>(sl::Random::global().range(static_cast<int>(NPCS.size())))];
    // An empty list entry costs the wave one enemy, and the count stays at what was really
    // spawned.
    if (!tmpl) return;
    // As a child of the point, placed by the template's own offset from it.
    engine().instantiate(tmpl, point);
    once = true;
    sl::Store::current().addInt(keys::Present_NPCs, 1);
    // Overwritten by each enemy spawned, so the clearing time runs from the last one of the wave.
    startTime = static_cast<float>(engine().clock().time);
}

sl::Routine Survival_Manager::Wait2Sec() {
    co_await sl::wait(kWaveDelay);
    // Rearms frameTick even if the wave it accompanied spawned nothing, so another attempt can
    // follow.
    once = true;
}

void Survival_Manager::frameTick() {
    // Below zero counts as cleared: an enemy miscounted elsewhere must not stall the game.
    if (sl::Store::current().getInt(keys::Present_NPCs) > 0 || !once) return;
    if (startTime > 0) {
        elapsedTime = static_cast<float>(engine().clock().time) - startTime;
        // With the default limit of 10 s, a wave spawned at 20 s and cleared at 27 s took 7 s, so
        // max_enemies goes from 3 to 4.
        if (elapsedTime < time_for_Pro) ++max_enemies;
    }
    Make_List_of_nearests();
    startRoutine("Spawn_Enemies");
    // The count stays at zero while the new wave waits out its delay; without clearing this, the
    // following ticks would launch further waves.
    once = false;
    startRoutine("Wait2Sec");
}

}  // namespace game
