// A look at one of the game's scenes in a window, for checking the renderer by eye:
//   desktop_scene_shot SCENE OUT.png [FRAMES] [--touch] [--zombies] [--mission N] [--survival]
//                     [--quality low|medium|high]
// SCENE is a build index or a scene name. Run it under xvfb-run when there is no display.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "content/scene_list.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/desktop/window_app.h"
#include "platform/store/store.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs(
            "usage: desktop_scene_shot SCENE OUT.png [FRAMES] [--touch] [--zombies] "
            "[--mission N] [--survival] [--quality low|medium|high]\n",
            stderr);
        return 2;
    }
    const std::string scene = argv[1];
    sl::desktop::WindowOptions options;
    options.screenshot = argv[2];
    options.frames = argc > 3 ? std::atoll(argv[3]) : 120;
    auto store = std::make_shared<sl::Store>();
    store->setInt("Level_Mode", 1);
    store->setInt("Level_Number", 1);
    for (int i = 4; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--touch") options.touch = true;
        if (a == "--zombies") store->setInt("Zombie_Selected", 1);
        if (a == "--survival") store->setInt("Level_Mode", 0);
        if (a == "--mission" && i + 1 < argc) store->setInt("Level_Number", std::atoi(argv[++i]));
        if (a == "--quality" && i + 1 < argc)
            options.quality = sl::desktop::parseQuality(argv[++i]);
    }
    sl::Application::setHeadless(false);
    sl::Engine engine;
    sl::StoreService::of(engine).install(store);
    sl::content::registerScenes(engine);
    const bool index = !scene.empty() && scene.find_first_not_of("0123456789") == std::string::npos;
    if (!(index ? engine.loadSceneNow(std::stoi(scene)) : engine.loadSceneNow(scene))) {
        std::fprintf(stderr, "no scene %s\n", scene.c_str());
        return 2;
    }
    return sl::desktop::runWindow(engine, options, {});
}
