#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/console.h"
#include "app/headless.h"
#include "app/options.h"
#include "content/enemies.h"
#include "content/scene_list.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/media/settings.h"
#include "platform/store/store.h"

#ifdef SL_HAS_DESKTOP
#include "platform/desktop/window_app.h"
#endif
#include "app/bot.h"
#include "app/mode_bot.h"
#include "app/replay.h"
#include "platform/kit/testing/test_arena.h"
#include "platform/media/analytics.h"
#include "platform/media/input.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) {
    g_stop = 1;
}

// Without SA_RESTART, so that a script read from a terminal or a pipe ends on Ctrl-C too.
void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

bool stopRequested() {
    return g_stop != 0;
}

// Why `path` cannot be read as a console script, or "" when it can be opened.
std::string scriptProblem(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return "is a folder, not a script";
    return {};
}

// A screenshot is drawn by the window: without a display there is nothing to write.
bool screenshotImpossible(const sl::app::Options& options) {
    if (options.screenshot.empty()) return false;
#ifdef SL_HAS_DESKTOP
    return !sl::desktop::displayAvailable();
#else
    return true;
#endif
}

// A window unless told otherwise (a script always runs headless); without a display the game
// says so on one line and runs headless.
bool useWindow(const sl::app::Options& options) {
    if (options.headless || !options.autoplay.empty()) return false;
    if (!options.exec.empty() && options.screenshot.empty()) return false;
#ifdef SL_HAS_DESKTOP
    if (sl::desktop::displayAvailable()) return true;
    std::fputs("siegeline: no display: running headless\n", stderr);
#else
    std::fputs("siegeline: this build has no window: running headless\n", stderr);
#endif
    return false;
}

#ifdef SL_HAS_DESKTOP
int runWindow(sl::Engine& engine, const sl::app::Options& options, std::istream* script) {
    sl::app::Console::Host host;
    host.frameTime = options.frameTime;
    host.afterFrame = [] { sl::Store::current().save(); };
    host.stopRequested = stopRequested;
    sl::app::Console console(engine, host);
    if (auto* recorder = engine.findService<sl::app::Recorder>()) recorder->watch(console);

    sl::desktop::WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.fullscreen = options.fullscreen;
    window.touch = options.touch;
    window.screenshot = options.screenshot;
    window.frames = options.frames;
    window.quality = sl::desktop::parseQuality(options.quality);
    window.console = [&console](const std::string& line) { return console(line); };
    window.stopRequested = stopRequested;
    window.deviceInput = !engine.findService<sl::app::Replayer>();
    // A script sets the scene up (headless frames) before the window shows it.
    if (script && sl::app::runScript(console, *script, std::cout).errors > 0) return 1;
    return sl::desktop::runWindow(engine, window, [] { sl::Store::current().save(); });
}
#endif

// The game's scenes, and the kit's arena with the game's soldiers for trying the kit from the
// console ("scene load KitArena"), at a build index far from the game's own.
void registerScenes(sl::Engine& engine) {
    sl::content::registerScenes(engine);
    constexpr int kKitArenaIndex = 100;
    sl::SceneList& scenes = engine.scenes();
    if (!scenes.find("KitArena") && !scenes.find(kKitArenaIndex))
        sl::registerArenaScene(scenes, kKitArenaIndex, "KitArena",
                               sl::content::withShippedEnemies({}));
}

template <class Bot>
int runBot(sl::Engine& engine, const sl::app::Options& options, Bot& bot) {
    while (!stopRequested() && bot.beforeFrame()) {
        engine.frame(options.frameTime);
        sl::Store::current().save();
        sl::Input::endFrame();
    }
    return bot.exitCode();
}

// The engine's services from the command line, before the start-up scene loads: the file
// store, the seed of its random numbers, analytics on or off.
void setUpServices(sl::Engine& engine, const sl::app::Options& options,
                   std::shared_ptr<sl::Store> store) {
    sl::StoreService::of(engine).install(std::move(store));
    engine.random().seed(options.seed);
    if (options.noAnalytics) sl::AnalyticsClient::of(engine).setEnabled(false);
}

// The bots play headless: the story, one transcript line per mission, or another mode.
int runAutoplay(sl::Engine& engine, const sl::app::Options& options) {
    auto print = [](const std::string& line) { std::cout << line << std::endl; };
    const bool zombies = options.enemies == "zombie";
    sl::app::ModeBot::Mode mode;
    if (sl::app::ModeBot::parseMode(options.autoplay, mode)) {
        sl::app::ModeBot bot(engine, mode, zombies, options.seconds, print);
        if (auto* recorder = engine.findService<sl::app::Recorder>())
            recorder->watch(bot.console());
        return runBot(engine, options, bot);
    }
    sl::app::StoryBot bot(engine, zombies, print);
    if (auto* recorder = engine.findService<sl::app::Recorder>()) recorder->watch(bot.console());
    return runBot(engine, options, bot);
}

int runLoops(sl::Engine& engine, const sl::app::Options& options, std::istream* script,
             bool window) {
#ifdef SL_HAS_DESKTOP
    if (window) return runWindow(engine, options, script);
#else
    (void)window;
#endif
    if (!options.autoplay.empty()) {
        return runAutoplay(engine, options);
    }
    return sl::app::runHeadless(engine, options, script, std::cout, stopRequested);
}

int runGame(const sl::app::Options& options, std::istream* script,
            std::shared_ptr<sl::Store> store) {
    const bool window = useWindow(options);
    sl::Application::setHeadless(!window);
    sl::Engine engine;
    setUpServices(engine, options, std::move(store));
    registerScenes(engine);
    if (!options.record.empty()) {
        std::string error;
        if (!sl::app::Recorder::of(engine).start(options.record, options.seed, options.frameTime,
                                                 error)) {
            std::fprintf(stderr, "siegeline: %s\n", error.c_str());
            return 2;
        }
    }
    engine.loadSceneNow(0);
    const int code = runLoops(engine, options, script, window);
    if (auto* recorder = engine.findService<sl::app::Recorder>()) recorder->finish();
    return code;
}

// A recording played back from its own seed and store (in memory: a replay never touches
// the progress file), headless or in the window; 1 when it went another way.
int runReplay(const sl::app::Options& options) {
    std::string error;
    std::optional<sl::app::Recording> recording = sl::app::readRecording(options.replay, error);
    if (!recording) {
        std::fprintf(stderr, "siegeline: cannot replay: %s\n", error.c_str());
        return 2;
    }
    const bool window = useWindow(options);
    sl::Application::setHeadless(!window);
    sl::Engine engine;
    auto store = std::make_shared<sl::Store>();
    for (const sl::Store::Entry& e : recording->store) {
        if (auto* i = std::get_if<std::int32_t>(&e.value)) store->setInt(e.key, *i);
        if (auto* f = std::get_if<float>(&e.value)) store->setFloat(e.key, *f);
        if (auto* t = std::get_if<std::string>(&e.value)) store->setString(e.key, *t);
    }
    sl::StoreService::of(engine).install(store);
    engine.random().seed(recording->seed);
    sl::AnalyticsClient::of(engine).setEnabled(false);
    registerScenes(engine);
    const float frameTime = recording->frameTime;
    sl::app::Replayer& replayer = sl::app::Replayer::of(engine);
    replayer.start(std::move(*recording),
                   [](const std::string& line) { std::cout << line << std::endl; });
    engine.loadSceneNow(0);
#ifdef SL_HAS_DESKTOP
    if (window) {
        sl::app::Options shown = options;
        shown.frames = -1;
        // A quality measured on this machine would be stored mid-run: the replay draws at a
        // set one and leaves the store to the recording.
        if (shown.quality.empty()) shown.quality = "medium";
        replayer.setPaced(true);
        runWindow(engine, shown, nullptr);
    }
#endif
    while (replayer.framesLeft() > 0 && !stopRequested()) {
        engine.frame(frameTime);
        store->save();
        sl::Input::endFrame();
    }
    replayer.finish();
    return replayer.exitCode();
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

    std::ifstream scriptFile;
    std::istream* script = nullptr;
    if (options.exec == "-") {
        script = &std::cin;
    } else if (!options.exec.empty()) {
        if (std::string problem = scriptProblem(options.exec); !problem.empty()) {
            std::fprintf(stderr, "siegeline: the script %s %s\n", options.exec.c_str(),
                         problem.c_str());
            return 2;
        }
        scriptFile.open(options.exec);
        if (!scriptFile) {
            std::fprintf(stderr, "siegeline: cannot read the script %s\n", options.exec.c_str());
            return 2;
        }
        script = &scriptFile;
    }

    if (screenshotImpossible(options)) {
        std::fprintf(stderr,
                     "siegeline: --screenshot needs a display and there is none: %s is "
                     "not written\n",
                     options.screenshot.c_str());
        return 1;
    }
    catchStopSignals();
    if (!options.replay.empty()) return runReplay(options);

    std::filesystem::path dataDir = options.dataDir.empty()
                                        ? sl::Store::defaultDataDir()
                                        : std::filesystem::path(options.dataDir);
    sl::Application::setDataDir(dataDir);
    auto store = std::make_shared<sl::Store>(dataDir / sl::Store::kFileName);
    sl::Settings::load(dataDir / sl::Settings::kFileName);
    int code = runGame(options, script, store);
    store->save();
    return code;
}
