/*
 * Restarts its one timed routine at every enable, so an earlier countdown cannot hide the object
 * too soon.
 */
#include "content/components/HideAfterDelay.h"

#include "platform/core/object.h"

namespace sl::content {

void HideAfterDelay::enabled() {
    stopAllRoutines();
    startRoutine(hide(), "hide");
}

Routine HideAfterDelay::hide() {
    co_await wait(delay);
    object().setActive(false);
}

}  // namespace sl::content
