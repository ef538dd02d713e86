#pragma once

#include "platform/core/component.h"

namespace sl::content {

// Beside the story director: when a story mission is won, the operation environments it
// earns unlock (mission 4 the jungle, mission 8 the mountain pass).
class StoryUnlocks : public Component {
public:
    static constexpr int kJungleMission = 4;
    static constexpr int kMountainMission = 8;

protected:
    void frameTick() override;
};

}  // namespace sl::content
