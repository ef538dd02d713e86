#pragma once

#include <atomic>
#include <filesystem>

namespace sl {

// Process-wide facts and requests that outlive every scene.
class Application {
public:
    // Asks the main loop to stop after the current frame.
    static void quit(int exitCode = 0);
    static bool quitRequested();
    static int exitCode();
    static void resetQuit();  // tests

    static bool headless();
    static void setHeadless(bool headless);

    // The user's data folder (the store, the analytics log).
    static const std::filesystem::path& dataDir();
    static void setDataDir(std::filesystem::path dir);

    // The frame-rate readout in the window's corner (F3, the console's "fps").
    static bool fpsReadout();
    static void setFpsReadout(bool shown);

    static const char* version();
};

}  // namespace sl
