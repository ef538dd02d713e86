#include "_Scripts/TrailsOnOff.h"

#include "_Scripts/RoutineNames.h"

namespace game {

TrailsOnOff::TrailsOnOff() {
    registerRoutine(routines::TrailOn, [this] { return TrailOn(); });
}

void TrailsOnOff::TrailOn2() {
    startRoutine(routines::TrailOn);
}

void TrailsOnOff::TrailOff() {
    showTrails(false);
}

sl::Routine TrailsOnOff::TrailOn() {
    co_await sl::wait(kOnDelay);
    showTrails(true);
}

void TrailsOnOff::showTrails(bool shown) {
    // A trail destroyed with its effect is skipped; the rest still switch.
    for (const sl::Ref<sl::SceneObject>& trail : trailsObj) {
        if (trail) trail->setActive(shown);
    }
}

}  // namespace game
