#include "content/scene_list.h"

#include "platform/core/engine.h"

namespace sl::content {

void registerScenes(Engine& engine) {
    // Until the game's scenes exist the start-up scene is empty.
    engine.scenes().add(0, "Start", [](Scene& scene) { scene.createObject("Start"); });
}

}  // namespace sl::content
