/*
 * Copies the input's touch-in-use answer to the children's active state, leaving its own object
 * alone.
 */
#include "content/components/TouchOnly.h"

#include "platform/core/object.h"
#include "platform/media/input.h"

namespace sl::content {

void TouchOnly::frameTick() {
    const bool shown = Input::touchInUse();
    for (Transform* child : transform().children())
        child->object().setActive(shown);
}

}  // namespace sl::content
