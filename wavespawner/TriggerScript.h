#pragma once

#include <vector>

#include "platform/core/engine.h"

namespace game {

// A wave's trigger volume: the player walking in releases the wave at this volume's spawn
// points, once; the volume hides itself as it does.
class TriggerScript : public sl::Component {
public:
    std::vector<sl::Ref<sl::SceneObject>> EnemySpwnPoints;

protected:
    void triggerEnter(sl::SceneObject& other) override;
};

}  // namespace game
