#include "platform/kit/enemies/enemy_roster.h"

#include "platform/core/engine.h"
#include "platform/kit/enemies/enemy_ai.h"

namespace sl {

EnemyRoster::EnemyRoster(Engine& engine) : engine_(engine) {}

EnemyRoster& EnemyRoster::of(Engine& engine) {
    return engine.service<EnemyRoster>();
}

void EnemyRoster::add(EnemyAI& ai) {
    if (std::find(members_.begin(), members_.end(), &ai) == members_.end()) members_.push_back(&ai);
    gridFrame_ = -1;
}

void EnemyRoster::remove(EnemyAI& ai) {
    std::erase(members_, &ai);
    gridFrame_ = -1;
}

bool EnemyRoster::mixedTeams() const {
    for (EnemyAI* ai : members_) {
        if (ai->team != members_.front()->team) return true;
    }
    return false;
}

bool EnemyRoster::takeSightCheck() {
    const std::int64_t frame = engine_.clock().frameCount;
    if (frame != budgetFrame_) {
        budgetFrame_ = frame;
        sightLeft_ = sightChecksPerFrame;
    }
    if (sightLeft_ <= 0) return false;
    --sightLeft_;
    return true;
}

void EnemyRoster::noise(Vec3 at, float radius) {
    const float r2 = radius * radius;
    auto heard = members_;  // an alerted enemy may change the roster
    for (EnemyAI* ai : heard) {
        if ((ai->feet() - at).sqrLength() <= r2) ai->alert(at);
    }
}

std::int64_t EnemyRoster::cellKey(int x, int z) {
    return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(z);
}

void EnemyRoster::refresh() {
    const std::int64_t frame = engine_.clock().frameCount;
    if (frame == gridFrame_) return;
    gridFrame_ = frame;
    cells_.clear();
    for (EnemyAI* ai : members_) {
        const Vec3 f = ai->feet();
        const int x = static_cast<int>(std::floor(f.x / kCell));
        const int z = static_cast<int>(std::floor(f.z / kCell));
        cells_.push_back({cellKey(x, z), ai});
    }
    std::sort(cells_.begin(), cells_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    cellFeet_.clear();
    for (auto& [key, ai] : cells_)
        cellFeet_.push_back(ai->feet());
}

void EnemyRoster::sceneReplaced() {
    // The old scene's enemies left one by one as they were disabled; the new scene's are in.
    gridFrame_ = -1;
}

}  // namespace sl
