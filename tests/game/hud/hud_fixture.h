#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/media/input.h"

namespace game::test {

constexpr float kFrame = 1.0f / 60.0f;

// A bare scene for the HUD widgets; the engine's own input and clock start fresh in each test.
class HudScene : public ::testing::Test {
protected:
    sl::SceneObject& object(const std::string& name, sl::SceneObject* parent = nullptr) {
        return engine.createObject(name, parent);
    }
    void frames(int count) { engine.runFrames(count, kFrame); }
    // Runs frames until `seconds` of game time have passed since the call.
    void runFor(double seconds) {
        const double until = engine.clock().time + seconds;
        while (engine.clock().time + 1e-6 < until)
            engine.frame(kFrame);
    }

    sl::Engine engine;
};

}  // namespace game::test
