#include "tests/support/frames.h"

#include "platform/core/engine.h"

namespace sl::test {

void runFor(Engine& engine, double seconds, float frame) {
    // The margin keeps float frame sums that land a hair short of the end from adding a frame.
    const double until = engine.clock().unscaledTime + seconds;
    while (engine.clock().unscaledTime + 1e-9 < until)
        engine.frame(frame);
}

}  // namespace sl::test
