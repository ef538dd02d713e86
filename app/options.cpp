#include "app/options.h"

#include <charconv>
#include <cmath>

namespace sl::app {
namespace {

template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool parseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    return parseNumber(text.substr(0, x), w) && parseNumber(text.substr(x + 1), h) && w >= 320 &&
           h >= 240 && w <= 16384 && h <= 16384;
}

bool knownAutoplay(const std::string& mode) {
    for (const char* known : {"story", "survival", "levels", "warzone", "waves"}) {
        if (mode == known) return true;
    }
    return false;
}

}  // namespace

std::string usage() {
    return "usage: siegeline [options]\n"
           "  --help                 show this help\n"
           "  --version              print the version\n"
           "  --headless             run without a window\n"
           "  --data-dir DIR         keep progress and analytics in DIR\n"
           "  --seed N               seed of the random numbers (default 1)\n"
           "  --frame-time SECONDS   headless fixed frame time (default 1/60)\n"
           "  --frames N             stop after N frames (with --exec: run them first)\n"
           "  --exec FILE|-          run a console script headless (- for standard input)\n"
           "  --fullscreen           fullscreen window\n"
           "  --size WxH             window size (default 1280x720)\n"
           "  --screenshot FILE      render --frames N frames, then write a PNG (after the\n"
           "                         --exec script, if any)\n"
           "  --touch                on-screen touch controls\n"
           "  --no-analytics         do not record analytics events\n"
           "  --autoplay MODE        let the bot play: story, survival, levels (the first\n"
           "                         three), warzone or waves\n"
           "  --seconds N            survival autoplay: stop after N s of game time\n"
           "  --enemies human|zombie enemies the bot chooses\n";
}

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--touch") {
            o.touch = true;
        } else if (a == "--no-analytics") {
            o.noAnalytics = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
        } else if (a == "--seed") {
            if (!value(v) || !parseNumber(v, o.seed)) return fail("--seed needs a whole number");
        } else if (a == "--frame-time") {
            if (!value(v) || !parseNumber(v, o.frameTime) || !std::isfinite(o.frameTime) ||
                o.frameTime <= 0 || o.frameTime > 1) {
                return fail("--frame-time needs seconds above 0, at most 1");
            }
        } else if (a == "--frames") {
            if (!value(v) || !parseNumber(v, o.frames) || o.frames < 0) {
                return fail("--frames needs a whole number, 0 or more");
            }
        } else if (a == "--exec") {
            if (!value(o.exec) || o.exec.empty()) return fail("--exec needs a file or -");
        } else if (a == "--size") {
            if (!value(v) || !parseSize(v, o.width, o.height)) {
                return fail("--size needs WIDTHxHEIGHT, at least 320x240");
            }
        } else if (a == "--screenshot") {
            if (!value(o.screenshot) || o.screenshot.empty())
                return fail("--screenshot needs a file");
        } else if (a == "--autoplay") {
            if (!value(o.autoplay) || !knownAutoplay(o.autoplay))
                return fail("--autoplay takes: story, survival, levels, warzone or waves");
        } else if (a == "--seconds") {
            if (!value(v) || !parseNumber(v, o.seconds) || !std::isfinite(o.seconds) ||
                o.seconds <= 0) {
                return fail("--seconds needs seconds above 0");
            }
        } else if (a == "--enemies") {
            if (!value(o.enemies) || (o.enemies != "human" && o.enemies != "zombie")) {
                return fail("--enemies takes human or zombie");
            }
        } else {
            return fail("unknown option " + a);
        }
    }
    // A screenshot needs the window. With a script, the script sets the scene up first.
    if (!o.screenshot.empty() && o.headless)
        return fail("--screenshot needs a window: not with --headless");
    return result;
}

}  // namespace sl::app
