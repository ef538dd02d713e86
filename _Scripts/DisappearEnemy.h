#pragma once

#include "platform/core/engine.h"

namespace game {

// The game's bookkeeping when an enemy dies: counts the kill, lowers the enemies present, pays
// the reward, takes the enemy's marker off the HUD and removes the body 5 s later. Sits on the
// object with the enemy's AI; OnDie is bound to the enemy damage component's death event.
class DisappearEnemy : public sl::Component {
public:
    static constexpr float kBodyLifetime = 5.0f;

    bool once = true;

    DisappearEnemy();

    void OnDie();
    void OnDamageGive();

private:
    sl::Routine destroy();
};

}  // namespace game
