/*
 * Keeps a table from enemy to number that living() updates on each call and find() searches
 * through living(), so a lookup can itself hand out new numbers.
 */
#include "app/enemy_numbers.h"

#include "platform/core/engine.h"
#include "platform/kit/enemies/enemy_damage.h"

namespace sl::app {

std::vector<EnemyNumbers::Numbered> EnemyNumbers::living() {
    // Destroyed enemies must go first, or a new one at the same address would inherit the old
    // number.
    std::erase_if(known_, [](const auto& k) { return !k.second.enemy; });
    std::vector<Numbered> out;
    for (EnemyDamage* enemy : engine_.findComponents<EnemyDamage>()) {
        if (enemy->dead() || enemy->hitPoints <= 0) continue;
        auto [it, added] = known_.try_emplace(enemy, Known{Ref<EnemyDamage>(enemy), next_});
        if (added) ++next_;
        out.push_back({it->second.id, enemy});
    }
    return out;
}

EnemyDamage* EnemyNumbers::find(int id) {
    for (const Numbered& n : living()) {
        if (n.id == id) return n.enemy;
    }
    return nullptr;
}

void EnemyNumbers::sceneReplaced() {
    known_.clear();
    next_ = 1;
}

}  // namespace sl::app
