/*
 * Runs the game's frame loop in a window session and turns the way it ends into an exit code. Each
 * round takes input, advances the engine, calls the caller's hook, draws and presents, until a
 * quit, a stop request or the frame count ends it. Screenshot mode goes through the same loop with
 * a fixed step and saves the last frame.
 */
#include "platform/desktop/window_app.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/desktop/window_session.h"
#include "platform/media/input.h"

namespace sl::desktop {
namespace {

// A frame longer than this (a stall, a debugger stop, a drag of the window) counts as this
// long, so the game does not leap ahead.
constexpr float kLongestFrame = 0.25f;
// Screenshots step a fixed time so that the same scene gives the same picture.
constexpr float kScreenshotFrame = 1.0f / 60.0f;

// A variable that is set but empty counts as unset.
bool set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

class FrameTimer {
public:
    FrameTimer() : last_(SDL_GetPerformanceCounter()) {}
    // Seconds since the previous next() or restart(), clamped: a stall of one second comes out as
    // 0.25.
    float next() {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double dt =
            static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
        last_ = now;
        return std::clamp(static_cast<float>(dt), 0.0f, kLongestFrame);
    }
    void restart() { last_ = SDL_GetPerformanceCounter(); }

private:
    Uint64 last_;
};

}  // namespace

bool displayAvailable() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool offscreen = driver && std::strcmp(driver, "offscreen") == 0;
    // SDL's offscreen driver needs no display server, so it passes without either display
    // variable.
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !offscreen) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // SDL counts subsystem inits, so this undoes only the trial one above.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

int runWindow(Engine& engine, const WindowOptions& options,
              const std::function<void()>& afterFrame) {
    WindowSession session(options);
    std::string error;
    if (!session.open(engine, error)) {
        Log::error("window: " + error);
        return 1;
    }
    const bool screenshot = !options.screenshot.empty();
    // A screenshot run has to end, so the default of -1 becomes one frame; without a screenshot a
    // negative count means no limit.
    const std::int64_t frames =
        screenshot ? std::max<std::int64_t>(options.frames, 1) : options.frames;
    FrameTimer timer;
    std::int64_t done = 0;
    int code = 0;
    auto stopped = [&options] { return options.stopRequested && options.stopRequested(); };
    while (frames < 0 || done < frames) {
        if (!session.pollEvents(engine) || stopped()) break;
        if (session.suspended() && !screenshot) {
            session.waitWhileSuspended();
            // Time spent suspended must not reach the game as one long frame. The round is not
            // counted as done, and the loop goes back to polling.
            timer.restart();
            continue;
        }
        const float dt = screenshot ? kScreenshotFrame : timer.next();
        session.finishInput(dt);
        engine.frame(dt);
        if (afterFrame) afterFrame();
        session.draw(engine);
        ++done;
        if (screenshot && done == frames) {
            // Captured after the last draw but before present(), since a buffer swap can leave the
            // back buffer's contents undefined.
            if (!writePng(options.screenshot, session.capture(), error)) {
                Log::error("screenshot: " + error);
                code = 1;
            } else {
                Log::info("screenshot: wrote " + options.screenshot);
            }
        }
        session.present();
        Input::endFrame();
        if (Application::quitRequested()) break;
    }
    // A requested quit decides the exit code, replacing even the 1 of a failed screenshot.
    if (Application::quitRequested()) code = Application::exitCode();
    return code;
}

}  // namespace sl::desktop
