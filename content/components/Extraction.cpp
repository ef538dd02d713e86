/*
 * Completes the operation at most once: the flag is set only after a manager is found, so an entry
 * without one can be tried again.
 */
#include "content/components/Extraction.h"

#include "_Scripts/GameManager.h"
#include "platform/core/log.h"

namespace sl::content {

void Extraction::triggerEnter(SceneObject& other) {
    if (reached || !other.compareTag("Player")) return;
    game::GameManager* manager = game::GameManager::instance.get();
    if (!manager) {
        Log::error("Extraction: no gameplay controller to complete the operation");
        return;
    }
    reached = true;
    manager->Game_Complete();
}

}  // namespace sl::content
