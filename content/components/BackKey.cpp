#include "content/components/BackKey.h"

#include "platform/core/object.h"
#include "platform/media/input.h"
#include "platform/ui/button.h"

namespace sl::content {

void BackKey::frameTick() {
    if (Input::actions().pause) back();
}

bool BackKey::back() {
    for (const Panel& p : panels) {
        if (!p.panel || !p.panel->activeInHierarchy()) continue;
        // An open panel without a way out (the loading screen) keeps the key to itself.
        return p.close && p.close->press();
    }
    for (const Ref<Button>& b : fallback)
        if (b && b->press()) return true;
    return false;
}

}  // namespace sl::content
