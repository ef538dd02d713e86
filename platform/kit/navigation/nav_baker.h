#pragma once

#include "platform/core/component.h"
#include "platform/kit/navigation/nav_grid.h"

namespace sl {

// Bakes the scene's navigation grid on its first frame, when every collider of the scene is
// in place. Put it on any object of a level; with `useBounds` off the grid covers the
// bounds of the level's obstacles.
class NavBaker : public Component {
public:
    NavGrid::Settings settings;
    bool useBounds = false;  // bake exactly `settings`, bounds included

protected:
    void firstFrame() override;
};

}  // namespace sl
