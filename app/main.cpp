#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "content/scene_list.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) {
    g_stop = 1;
}

int runHeadless(sl::Engine& engine, const sl::app::Options& options) {
    for (std::int64_t n = 0; options.frames < 0 || n < options.frames; ++n) {
        if (g_stop || sl::Application::quitRequested()) break;
        engine.frame(options.frameTime);
        sl::Store::current().save();
    }
    return sl::Application::exitCode();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    sl::app::ParseResult parsed = sl::app::parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "siegeline: %s\n%s", parsed.error.c_str(), sl::app::usage().c_str());
        return 2;
    }
    const sl::app::Options& options = parsed.options;
    if (options.help) {
        std::fputs(sl::app::usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("siegeline %s\n", sl::Application::version());
        return 0;
    }

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    std::filesystem::path dataDir = options.dataDir.empty()
                                        ? sl::Store::defaultDataDir()
                                        : std::filesystem::path(options.dataDir);
    sl::Application::setDataDir(dataDir);
    sl::Random::global().seed(options.seed);
    auto store = std::make_shared<sl::Store>(dataDir / sl::Store::kFileName);
    sl::Store::setCurrent(store);

    bool headless = options.headless;
    if (!headless) {
        sl::Log::warning("this build has no window yet: running headless");
        headless = true;
    }
    sl::Application::setHeadless(headless);

    int code = 0;
    {
        sl::Engine engine;
        sl::content::registerScenes(engine);
        engine.loadSceneNow(0);
        code = runHeadless(engine, options);
    }
    store->save();
    sl::Store::setCurrent(nullptr);
    return code;
}
