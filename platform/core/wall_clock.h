#pragma once

#include <cstdint>
#include <functional>

namespace sl {

// The device's local wall-clock time, as 100-nanosecond ticks since midnight of 1 January of
// the year 1 on the local calendar. It may jump (the player sets the clock), unlike the game
// clock.
class WallClock {
public:
    static constexpr std::uint64_t kTicksPerSecond = 10'000'000;
    static std::uint64_t nowTicks();
    // Tests put a clock of their own in; an empty function restores the real one.
    static void setSource(std::function<std::uint64_t()> source);
};

}  // namespace sl
