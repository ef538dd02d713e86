/*
 * Runs a level's waves as a loop between frameTick and a spawning routine. EnableTrigger shows the
 * volume for currentWave and sets enableTriggerCalled, which keeps frameTick idle until the wave
 * is out. PlayerHitTheTrigger starts the routine, which spawns the enemies, advances currentWave
 * and clears the flag. The next frameTick with EnemyCount at zero or below then shows the
 * following volume.
 */
#include "wavespawner/WaveManager_New.h"

#include <climits>
#include <string>

#include "_Scripts/StoreKeys.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

namespace game {

sl::Ref<WaveManager_New> WaveManager_New::instance;

void WaveManager_New::created() {
    sl::claimInstance(instance, this);
}

void WaveManager_New::firstFrame() {
    sl::Store& store = sl::Store::current();
    currentLvl = store.hasKey(keys::Survival) ? store.getInt(keys::Survival) : 0;
    if (currentLvl < 0 || currentLvl >= static_cast<int>(Levels.size())) {
        sl::Log::warning("WaveManager_New: no wave set " + std::to_string(currentLvl) +
                         ", playing set 0");
        // With no levels at all, 0 is still out of range; level() then returns null and
        // EnableTrigger reports it.
        currentLvl = 0;
    }
    sl::Log::debug("WaveManager_New: wave set " + std::to_string(currentLvl) + "  Started  ");
    EnableTrigger();
    if (LvlDetail* l = level()) l->InitialEnemyValue = 0;
}

LvlDetail* WaveManager_New::level() {
    if (currentLvl < 0 || currentLvl >= static_cast<int>(Levels.size())) return nullptr;
    return &Levels[static_cast<std::size_t>(currentLvl)];
}

// Turns true only after the last wave's final spawn pause, since currentWave advances there; an
// invalid level also counts as done.
bool WaveManager_New::allWavesReleased() const {
    if (currentLvl < 0 || currentLvl >= static_cast<int>(Levels.size())) return true;
    const auto& triggers = Levels[static_cast<std::size_t>(currentLvl)].Triggers;
    return currentWave >= static_cast<int>(triggers.size());
}

void WaveManager_New::EnableTrigger() {
    LvlDetail* l = level();
    if (!l) {
        // frameTick can come back here each frame, so the error is logged once.
        if (!reportedEmpty_) sl::Log::error("WaveManager_New: the scene has no wave sets");
        reportedEmpty_ = true;
        return;
    }
    if (currentWave >= static_cast<int>(l->Triggers.size())) {
        sl::Log::debug("All Wave Completed");
        return;
    }
    enableTriggerCalled = true;
    for (const auto& trigger : l->Triggers) {
        if (trigger) trigger->setActive(false);
    }
    const auto& next = l->Triggers[static_cast<std::size_t>(currentWave)];
    if (!next) {
        sl::Log::error("WaveManager_New: wave " + std::to_string(currentWave) + " has no volume");
        return;
    }
    next->setActive(true);
    sl::Log::debug("triger name " + next->name());
}

void WaveManager_New::PlayerHitTheTrigger(WavePoints Pos, WaveEnemies EnemyToSpwn) {
    startRoutine(InstensiateEnemys(std::move(Pos), std::move(EnemyToSpwn)), "InstensiateEnemys");
}

// The lists are taken by value because the coroutine outlives its caller; l stays valid across
// waits only while Levels is not resized.
sl::Routine WaveManager_New::InstensiateEnemys(WavePoints Pos, WaveEnemies EnemyToSpwn) {
    LvlDetail* l = level();
    if (!l) co_return;
    const int total = static_cast<int>(EnemyToSpwn.size()) + l->InitialEnemyValue;
    if (EnemyToSpwn.empty() || Pos.empty()) {
        if (!reportedEmptyWave_)
            sl::Log::error("WaveManager_New: a wave without enemies or spawn points");
        reportedEmptyWave_ = true;
    } else {
        for (int i = 0; i < total; ++i) {
            spawnEnemy(Pos, EnemyToSpwn, i);
            // The pause also follows the last enemy, so five enemies mean five pauses before
            // currentWave advances.
            co_await sl::wait(l->DelayInSpwn);
        }
    }
    time11 = l->CurrentWaveMaxTime;
    ++currentWave;
    enableTriggerCalled = false;
}

// Enemies past the end of either list go round it again, so a grown wave still has a
// template and a place for every enemy.
void WaveManager_New::spawnEnemy(const WavePoints& Pos, const WaveEnemies& EnemyToSpwn,
                                 int number) {
    // With 3 templates and 2 points, enemy 4 uses template 1 and point 0.
    const auto n = static_cast<std::size_t>(number);
    const sl::TemplateRef& tmpl = EnemyToSpwn[n % EnemyToSpwn.size()];
    const auto& point = Pos[n % Pos.size()];
    if (!tmpl || !point) {
        sl::Log::error("WaveManager_New: an empty template or spawn point in a wave");
        return;
    }
    const sl::Transform& at = point->transform();
    engine().instantiate(tmpl, at.position(), at.rotation());
    ++spawned;
}

void WaveManager_New::frameTick() {
    if (EnemyCount > 0) {
        time11 -= engine().clock().deltaTime;
        return;
    }
    if (enableTriggerCalled) return;
    LvlDetail* l = level();
    // Time left in time11, which runs down only while EnemyCount is above zero, adds one enemy to
    // later waves.
    if (time11 > 0 && l && l->InitialEnemyValue < INT_MAX) ++l->InitialEnemyValue;
    EnableTrigger();
}

}  // namespace game
