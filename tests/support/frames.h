#pragma once

namespace sl {
class Engine;
}  // namespace sl

namespace sl::test {

// The fixed frame time of the headless tests and benchmarks: 1/60 s.
inline constexpr float kFrame = 1.0f / 60.0f;

// Runs frames of `frame` seconds until `seconds` of real time have passed. It counts the
// clock's unscaled time, so it also ends while the game is paused or slowed down.
void runFor(Engine& engine, double seconds, float frame = kFrame);

}  // namespace sl::test
