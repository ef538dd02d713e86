#include "content/components/MissionDifficulty.h"

#include <algorithm>

#include "_Level_Scripts/Survival_Manager.h"
#include "_Scripts/Enemy_Spawner.h"
#include "_Scripts/Level_Managment.h"
#include "_Scripts/StoreKeys.h"
#include "enemy/NPCAttack.h"
#include "platform/core/engine.h"
#include "platform/kit/enemies/enemy_ai.h"
#include "platform/kit/kit_scene.h"
#include "platform/store/store.h"
#include "wavespawner/WaveManager_New.h"

namespace sl::content {
namespace {

// The first and the last mission; the ones between move evenly from one to the other.
constexpr MissionDifficulty::Skill kFirst{1.0f, 0.85f, 1.15f, 0.018f};
constexpr MissionDifficulty::Skill kLast{0.5f, 1.0f, 1.0f, 0.005f};
constexpr int kMissions = 10;
// Beyond the story: the first step of a mode and its hardest, kHardestStep.
constexpr MissionDifficulty::Skill kOpening{1.8f, 0.3f, 2.0f, 0.04f};
constexpr MissionDifficulty::Skill kHardest{0.7f, 0.85f, 1.1f, 0.01f};

float mix(float a, float b, float t) {
    return a + (b - a) * t;
}

MissionDifficulty::Skill between(const MissionDifficulty::Skill& a,
                                 const MissionDifficulty::Skill& b, float t) {
    return {mix(a.reactionTime, b.reactionTime, t), mix(a.damageScale, b.damageScale, t),
            mix(a.intervalScale, b.intervalScale, t), mix(a.spreadPerMetre, b.spreadPerMetre, t)};
}

// The mode's manager when it is the one playing in this engine's scene.
template <class T>
const T* playing(const Ref<T>& instance, const Engine& engine) {
    const T* manager = instance.get();
    if (!manager || &manager->engine() != &engine) return nullptr;
    return manager->object().activeInHierarchy() ? manager : nullptr;
}

}  // namespace

MissionDifficulty::Skill MissionDifficulty::skillFor(int mission) {
    const float t = static_cast<float>(std::clamp(mission, 1, kMissions) - 1) / (kMissions - 1);
    return between(kFirst, kLast, t);
}

MissionDifficulty::Skill MissionDifficulty::skillForStep(int step) {
    const float t = static_cast<float>(std::clamp(step, 1, kHardestStep) - 1) / (kHardestStep - 1);
    return between(kOpening, kHardest, t);
}

int MissionDifficulty::modeStep(const Engine& engine) {
    // Enemies join while a wave is being spawned: the wave counter has already moved on in
    // survival, and moves on only after the spawning on the pass.
    if (const auto* survival = playing(game::Survival_Manager::instance, engine))
        return std::max(survival->wave, 1);
    if (const auto* levels = playing(game::Level_Managment::instance, engine))
        return levels->current_Level + 1;
    if (const auto* waves = playing(game::WaveManager_New::instance, engine))
        return waves->currentWave + 1;
    if (const auto* route = playing(game::Enemy_Spawner::instance, engine))
        return std::max(route->entered, 1);
    return 0;
}

void MissionDifficulty::firstFrame() {
    const int step = modeStep(engine());
    skill_ =
        step > 0 ? skillForStep(step) : skillFor(Store::current().getInt(game::keys::Level_Number));
    if (EnemyAI* brain = ai.get()) {
        brain->reactionTime = skill_.reactionTime;
        brain->attackInterval *= skill_.intervalScale;
    }
    if (game::NPCAttack* gun = attack.get()) {
        gun->damage *= skill_.damageScale;
        baseSpread_ = gun->inaccuracy;
    }
    if (EnemyAI* brain = ai.get()) brain->aiming.add(*this, [this] { wake(); });
}

void MissionDifficulty::frameTick() {
    game::NPCAttack* gun = attack.get();
    const EnemyAI* brain = ai.get();
    // A blow has no spread, and an enemy neither attacking nor in a burst fires no shot before
    // its next attack, which wakes this (without an AI nothing would).
    const bool idle = !gun || gun->isMeleeAttack ||
                      (brain && brain->state() != EnemyAI::State::Attack && gun->doneShooting);
    if (!idle) {
        aimFor(*gun);
    } else if (brain) {
        setEnabled(false);
    }
}

// Asleep, the spread is worked out as the attack begins: the range then, not a frame before.
void MissionDifficulty::wake() {
    if (isEnabled()) return;
    game::NPCAttack* gun = attack.get();
    if (!gun || gun->isMeleeAttack) return;
    aimFor(*gun);
    setEnabled(true);
}

void MissionDifficulty::aimFor(game::NPCAttack& gun) {
    const SceneObject* player = kitscene::findPlayer(engine());
    if (!player) return;
    const float range = distance(transform().position(), player->transform().position());
    gun.inaccuracy = baseSpread_ + skill_.spreadPerMetre * range;
}

}  // namespace sl::content
