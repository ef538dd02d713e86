#pragma once

namespace sl {
class Engine;
}

namespace sl::content {

// Registers every scene the game ships in the engine's scene list, and the templates stored
// under resource paths.
void registerScenes(Engine& engine);

}  // namespace sl::content
