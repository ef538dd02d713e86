/*
 * Passes the chosen input action on to the Button of the same object; enabled() stamps the frame
 * number that frameTick() then skips, and without a Button nothing happens.
 */
#include "content/components/ActionButton.h"

#include "platform/core/clock.h"
#include "platform/core/object.h"
#include "platform/media/input.h"
#include "platform/ui/button.h"

namespace sl::content {

void ActionButton::enabled() {
    shownInFrame_ = Time::frameCount();
}

void ActionButton::frameTick() {
    if (Time::frameCount() == shownInFrame_) return;
    const InputActions& input = Input::actions();
    const bool asked = action == Action::Use ? input.use : input.pause;
    if (!asked) return;
    if (Button* button = object().getComponent<Button>()) button->press();
}

}  // namespace sl::content
