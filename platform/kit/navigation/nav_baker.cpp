/*
 * Fills the engine's NavGrid service once, from the settings as given or with bounds measured from
 * the level, then logs the grid's size.
 */
#include "platform/kit/navigation/nav_baker.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace sl {

void NavBaker::firstFrame() {
    NavGrid& grid = engine().service<NavGrid>();
    if (useBounds) {
        grid.bake(settings);
    } else {
        grid.bakeLevel(settings);
    }
    Log::debug("NavGrid: baked " + std::to_string(grid.width()) + " x " +
               std::to_string(grid.depth()) + " cells");
}

}  // namespace sl
