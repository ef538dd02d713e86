/*
 * Turns the system clock into local calendar ticks, unless a function given to setSource() answers
 * instead.
 */
#include "platform/core/wall_clock.h"

#include <chrono>
#include <ctime>
#include <utility>

namespace sl {
namespace {

// 1 January 1970 counted from 1 January of the year 1, in ticks.
constexpr std::uint64_t kUnixEpochTicks = 621'355'968'000'000'000ULL;

// A local static is built on first use, so it is ready even during another file's static
// initialisation.
std::function<std::uint64_t()>& source() {
    static std::function<std::uint64_t()> s;
    return s;
}

// tm_gmtoff counts seconds east of UTC, daylight saving included: UTC+2 gives 7200.
std::int64_t localOffsetSeconds(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_gmtoff;
}

}  // namespace

std::uint64_t WallClock::nowTicks() {
    if (source()) return source()();
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks =
        std::chrono::duration_cast<
            std::chrono::duration<std::int64_t, std::ratio<1, kTicksPerSecond>>>(sinceEpoch)
            .count();
    // Signed, because zones west of UTC have a negative offset.
    const std::int64_t offset =
        localOffsetSeconds(std::time(nullptr)) * static_cast<std::int64_t>(kTicksPerSecond);
    return kUnixEpochTicks + static_cast<std::uint64_t>(ticks + offset);
}

void WallClock::setSource(std::function<std::uint64_t()> s) {
    source() = std::move(s);
}

}  // namespace sl
