#include "content/components/MissionDifficulty.h"

#include <algorithm>

#include "_Scripts/StoreKeys.h"
#include "enemy/NPCAttack.h"
#include "platform/core/engine.h"
#include "platform/kit/enemies/enemy_ai.h"
#include "platform/kit/kit_scene.h"
#include "platform/store/store.h"

namespace sl::content {
namespace {

// The first and the last mission; the ones between move evenly from one to the other.
constexpr MissionDifficulty::Skill kFirst{1.0f, 0.85f, 1.15f, 0.018f};
constexpr MissionDifficulty::Skill kLast{0.5f, 1.0f, 1.0f, 0.005f};
constexpr int kMissions = 10;

float mix(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

MissionDifficulty::Skill MissionDifficulty::skillFor(int mission) {
    const float t = static_cast<float>(std::clamp(mission, 1, kMissions) - 1) / (kMissions - 1);
    return {mix(kFirst.reactionTime, kLast.reactionTime, t),
            mix(kFirst.damageScale, kLast.damageScale, t),
            mix(kFirst.intervalScale, kLast.intervalScale, t),
            mix(kFirst.spreadPerMetre, kLast.spreadPerMetre, t)};
}

void MissionDifficulty::firstFrame() {
    skill_ = skillFor(Store::current().getInt(game::keys::Level_Number));
    if (EnemyAI* brain = ai.get()) {
        brain->reactionTime = skill_.reactionTime;
        brain->attackInterval *= skill_.intervalScale;
    }
    if (game::NPCAttack* gun = attack.get()) {
        gun->damage *= skill_.damageScale;
        baseSpread_ = gun->inaccuracy;
    }
}

void MissionDifficulty::frameTick() {
    game::NPCAttack* gun = attack.get();
    if (!gun || gun->isMeleeAttack) return;
    const SceneObject* player = kitscene::findPlayer(engine());
    if (!player) return;
    const float range = distance(transform().position(), player->transform().position());
    gun->inaccuracy = baseSpread_ + skill_.spreadPerMetre * range;
}

}  // namespace sl::content
