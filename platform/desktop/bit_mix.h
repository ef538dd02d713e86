#pragma once

#include <cstdint>

namespace sl::desktop {

// Scrambles the bits of a number (an integer hash's finaliser): the same input gives the same
// noise on every run, which keeps textures and effect marks repeatable.
constexpr std::uint32_t mixBits(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

}  // namespace sl::desktop
