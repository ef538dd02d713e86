#pragma once

namespace sl {
class Scene;
}

namespace sl::content {

constexpr int kStartBuildIndex = 0;
constexpr const char* kStartSceneName = "Start";

// The start-up scene: the game's title on a splash that opens the front end after 3 s, and
// the analytics manager, which stays for the whole run.
void buildStartScene(Scene& scene);

}  // namespace sl::content
