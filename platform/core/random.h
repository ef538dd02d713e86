#pragma once

#include <cstdint>
#include <random>

namespace sl {

// Seeded random numbers. Each engine has one generator that its whole run draws from, so one
// seed gives one game.
class Random {
public:
    explicit Random(std::uint64_t seed = 1) : engine_(seed) {}

    void seed(std::uint64_t value) { engine_.seed(value); }
    // A uniform integer in 0 .. bound-1; 0 when bound <= 0.
    int range(int bound);
    // A uniform integer in lo .. hi-1; lo when hi <= lo.
    int range(int lo, int hi);
    // A uniform float in lo .. hi, both ends included.
    float range(float lo, float hi);
    // A uniform float in 0 .. 1, both included.
    float value() { return range(0.0f, 1.0f); }

    // The current engine's generator (Engine::current()); throws MissingReference when no
    // engine exists.
    static Random& global();

private:
    std::mt19937_64 engine_;
};

}  // namespace sl
