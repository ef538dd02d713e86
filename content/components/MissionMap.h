#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace sl {
class SceneObject;
}

namespace sl::content {

// On a mission object: the mission's map lives under its own root (a mission whose spawn
// points are its children may have nothing else as children), so it is shown while the
// mission object is and hidden with it. Showing it also turns the player to face the way the
// mission's start point faces: the director moves the player there but leaves the rotation.
// The map's navigation baker then bakes the grid for this map alone, on its first frame.
class MissionMap : public Component {
public:
    Ref<SceneObject> map;
    Ref<SceneObject> startPoint;

protected:
    void enabled() override;
    void disabled() override;

private:
    void faceStart();
};

}  // namespace sl::content
