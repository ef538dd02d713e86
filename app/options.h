#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sl::app {

// The command line of the `siegeline` executable.
struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::string dataDir;  // empty: the default data folder
    std::uint64_t seed = 1;
    float frameTime = 1.0f / 60.0f;  // headless fixed frame time
    std::int64_t frames = -1;        // headless: stop after this many frames (-1: run on)
    std::string exec;                // console script, "-" for standard input
    // Window options (used when a display is available).
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    std::string screenshot;
    bool touch = false;
    std::string quality;  // "low", "medium", "high"; empty: the stored or measured one
    bool noAnalytics = false;
    std::string autoplay;  // "story", "survival", "levels", "warzone" or "waves"
    double seconds = 0;    // survival autoplay: stop after this much game time (0: play on)
    std::string enemies = "human";
    std::string record;  // write a recording of the run here
    std::string replay;  // play this recording back
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the line was fine
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usage();

}  // namespace sl::app
