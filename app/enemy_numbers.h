#pragma once

#include <unordered_map>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/service.h"

namespace sl {
class Engine;
class EnemyDamage;
}  // namespace sl

namespace sl::app {

// The console's numbers for enemies: engine.service<EnemyNumbers>(). Living enemies get the
// next number from 1 in scene order the first time the console looks, and keep it while they
// live; a number is never given twice in one scene, and a new scene starts again at 1.
class EnemyNumbers : public Service {
public:
    explicit EnemyNumbers(Engine& engine) : engine_(engine) {}

    struct Numbered {
        int id;
        EnemyDamage* enemy;
    };
    // The living enemies (active, hit points left), in scene order.
    std::vector<Numbered> living();
    EnemyDamage* find(int id);

    void sceneReplaced() override;

private:
    struct Known {
        Ref<EnemyDamage> enemy;  // tells a destroyed enemy from a new one at its address
        int id;
    };
    Engine& engine_;
    std::unordered_map<const EnemyDamage*, Known> known_;
    int next_ = 1;
};

}  // namespace sl::app
