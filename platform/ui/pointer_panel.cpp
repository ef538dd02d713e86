/*
 * Searches the engine afresh on each call and caches nothing.
 */
#include "platform/ui/pointer_panel.h"

#include "platform/core/engine.h"

namespace sl {

bool PointerPanel::anyShown(const Engine& engine) {
    return engine.findComponent<PointerPanel>() != nullptr;
}

}  // namespace sl
