#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sl {

class Engine;

// An enemy's (or an objective's) marker on the HUD, shown while the component is enabled
// on an active object. The game disables it when the enemy dies.
class WorldMarker : public Component {
public:
    Vec3 offset{0, 2.1f, 0};  // above the object's origin: over the head
    Color colour = Color(1.0f, 0.25f, 0.2f, 0.9f);
    std::string label;

    struct View {
        const WorldMarker* marker = nullptr;
        Vec3 world;            // where it floats
        Vec2 viewport;         // through the main camera, 0..1 from the bottom left
        bool inFront = false;  // false: behind the camera, the renderer pins it to an edge
        float distance = 0;
        Color colour;
    };

    // Every shown marker of the engine's scene, seen through the main camera (markers are
    // placed at viewport (0.5, 0.5) when there is none).
    static std::vector<View> all(const Engine& engine);

protected:
    void enabled() override;
    void disabled() override;
};

}  // namespace sl
