#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/service.h"

namespace sl {

class Engine;
class EnemyAI;

// The enemies awake in a scene: engine.service<EnemyRoster>(). It spreads the sight checks
// over frames (a budget per frame), spreads noises to whoever can hear them, and finds
// neighbours for the crowd's spacing without every enemy looking at every other.
class EnemyRoster : public Service {
public:
    explicit EnemyRoster(Engine& engine);
    static EnemyRoster& of(Engine& engine);

    // Sight checks granted per frame, whatever the number of enemies.
    int sightChecksPerFrame = 24;

    void add(EnemyAI& ai);
    void remove(EnemyAI& ai);
    const std::vector<EnemyAI*>& members() const { return members_; }
    // Whether some enemy is on another team than the rest (only then do they look at each
    // other as targets).
    bool mixedTeams() const;

    // Takes one sight check from this frame's budget; false when it is spent.
    bool takeSightCheck();
    // A gunshot or a blast: every enemy within `radius` comes to have a look.
    void noise(Vec3 at, float radius);
    // Calls f(EnemyAI&) for every enemy whose feet were within `radius` of `at` at the start
    // of the frame.
    template <class F>
    void forNeighbours(Vec3 at, float radius, F&& f);

    void sceneReplaced() override;

private:
    void refresh();
    static std::int64_t cellKey(int x, int z);

    Engine& engine_;
    std::vector<EnemyAI*> members_;
    std::int64_t gridFrame_ = -1;
    std::int64_t budgetFrame_ = -1;
    int sightLeft_ = 0;
    // Members sorted by grid cell, rebuilt once a frame.
    std::vector<std::pair<std::int64_t, EnemyAI*>> cells_;
    std::vector<Vec3> cellFeet_;
    static constexpr float kCell = 2.0f;
};

template <class F>
void EnemyRoster::forNeighbours(Vec3 at, float radius, F&& f) {
    refresh();
    const int x0 = static_cast<int>(std::floor((at.x - radius) / kCell));
    const int x1 = static_cast<int>(std::floor((at.x + radius) / kCell));
    const int z0 = static_cast<int>(std::floor((at.z - radius) / kCell));
    const int z1 = static_cast<int>(std::floor((at.z + radius) / kCell));
    const float r2 = radius * radius;
    for (int x = x0; x <= x1; ++x) {
        for (int z = z0; z <= z1; ++z) {
            const std::int64_t key = cellKey(x, z);
            auto it = std::lower_bound(cells_.begin(), cells_.end(), key,
                                       [](const auto& e, std::int64_t k) { return e.first < k; });
            for (; it != cells_.end() && it->first == key; ++it) {
                const Vec3 feet = cellFeet_[static_cast<std::size_t>(it - cells_.begin())];
                const float dx = feet.x - at.x, dz = feet.z - at.z;
                if (dx * dx + dz * dz <= r2) f(*it->second);
            }
        }
    }
}

}  // namespace sl
