#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/desktop/render_quality.h"

namespace sl {
class Engine;
}

namespace sl::desktop {

struct WindowOptions {
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool touch = false;        // on-screen touch controls even without a touch device
    std::string screenshot;    // non-empty: render `frames` frames, write this PNG, quit
    std::int64_t frames = -1;  // stop after this many frames (-1: until quit)
    // The world's look. Unset: the stored choice (kQualityKey), else picked from the frame
    // rate of the first run and stored.
    std::optional<Quality> quality;
    // The console: runs one line, returns its output (may be several lines). Empty: no console.
    std::function<std::string(const std::string&)> console;
    // Polled every frame: true ends the loop as closing the window does (SIGTERM, Ctrl-C).
    std::function<bool()> stopRequested;
    // False: the keyboard, mouse, pads and touch do not reach the game (a replay brings its
    // own input); closing the window still ends it.
    bool deviceInput = true;
};

// Whether a window can be opened (DISPLAY/WAYLAND set and SDL video inits).
bool displayAvailable();

// Runs the frame loop in a window until quit (Application::quit, window close, a stop request,
// or frames reached).
// Each frame: poll events into sl::Input (platform/media/input.h), engine.frame(real dt, clamped),
// afterFrame() (the app saves the store there), draw, swap, Input::endFrame(). Returns the exit
// code.
int runWindow(Engine& engine, const WindowOptions& options,
              const std::function<void()>& afterFrame);

}  // namespace sl::desktop
