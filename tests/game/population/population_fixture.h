#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "tests/game/gameplay_fixture.h"

namespace game::test {

// The gameplay controller and a player with a body, for the population controllers. Table
// tests build one per case; single cases use it as a test fixture.
class PopulationScene : public GameplayFixture {
public:
    PopulationScene() { sl::Log::clear(); }

    sl::SceneObject& playerObject() { return *manager->FPS_Player; }

    // Gives the player a body that trigger volumes report.
    void givePlayerBody() { playerObject().addComponent<sl::CapsuleCollider>(0.4f, 1.8f); }

    // A trigger box of 2 m at `position`.
    sl::SceneObject& volume(const std::string& name, sl::Vec3 position) {
        sl::SceneObject& o = engine.createObject(name);
        o.transform().setPosition(position);
        o.addComponent<sl::BoxCollider>(sl::Vec3{2, 2, 2}).isTrigger = true;
        return o;
    }

    // Moves the player to `position` and lets the physics report it.
    void walkTo(sl::Vec3 position) {
        playerObject().transform().setPosition(position);
        runFor(0.1);
    }

    // Names of the living enemies' objects.
    std::vector<std::string> enemyNames() {
        std::vector<std::string> names;
        for (auto* e : livingEnemies())
            names.push_back(e->object().name());
        return names;
    }
    int enemies() { return static_cast<int>(livingEnemies().size()); }
    int stored(const char* key) { return store().getInt(key); }
};

}  // namespace game::test
