#pragma once

#include <vector>

#include "platform/core/engine.h"

namespace game {

// The war zone's enemy templates: every template under "WarZone_NPC", which the scene's
// Spawn volumes draw from.
class Enemy_Spawner : public sl::Component {
public:
    static constexpr const char* kTemplateFolder = "WarZone_NPC";

    static sl::Ref<Enemy_Spawner> instance;
    std::vector<sl::TemplateRef> NPC_s;
    int count = 0;
    // Times the player has walked into one of the route's volumes (not stored): how far along
    // the route the enemies now spawning are.
    int entered = 0;

protected:
    void created() override;
    void firstFrame() override;
};

}  // namespace game
