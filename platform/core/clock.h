#pragma once

#include <cstdint>

namespace sl {

// The game clock. Scaled values stop when the time scale is 0; unscaled ones always run.
struct Clock {
    double time = 0;          // scaled seconds since the engine started
    double unscaledTime = 0;  // real seconds since the engine started
    float deltaTime = 0;      // scaled seconds of this frame
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    // A frame longer than this (a hitch, a debugger stop) counts as this long in game time.
    float maximumDeltaTime = 1.0f / 3.0f;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
};

// Shorthand for the clock of the current engine (Engine::current(): the engine whose frame or
// component call is running, else the newest). Reads give zeros when there is none.
struct Time {
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();
    static double unscaledTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void setTimeScale(float scale);
    static std::int64_t frameCount();
};

}  // namespace sl
