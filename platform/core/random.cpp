#include "platform/core/random.h"

#include <limits>

#include "platform/core/engine.h"

namespace sl {

int Random::range(int bound) {
    return range(0, bound);
}

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    // Rejection sampling keeps every value equally likely.
    std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() -
                          std::numeric_limits<std::uint64_t>::max() % span;
    std::uint64_t draw;
    do {
        draw = engine_();
    } while (draw >= limit);
    return static_cast<int>(lo + static_cast<std::int64_t>(draw % span));
}

float Random::range(float lo, float hi) {
    // 24 bits of a draw over the closed interval [0, 2^24 - 1] so both ends can come up.
    constexpr std::uint32_t kMax = (1u << 24) - 1;
    std::uint32_t bits = static_cast<std::uint32_t>(engine_() >> 40);
    float t = static_cast<float>(bits) / static_cast<float>(kMax);
    float v = lo + (hi - lo) * t;
    return t >= 1.0f ? hi : v;
}

Random& Random::global() {
    return Engine::require().random();
}

}  // namespace sl
