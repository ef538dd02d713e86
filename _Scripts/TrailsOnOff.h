#pragma once

#include <vector>

#include "platform/core/engine.h"

namespace game {

// Trail effects switched by animation or tween events: on after a short delay, off at once.
class TrailsOnOff : public sl::Component {
public:
    static constexpr float kOnDelay = 0.5f;

    std::vector<sl::Ref<sl::SceneObject>> trailsObj;

    TrailsOnOff();

    // Each call starts its own delay; a TrailOff meanwhile does not cancel it.
    void TrailOn2();
    void TrailOff();

private:
    sl::Routine TrailOn();
    void showTrails(bool shown);
};

}  // namespace game
