#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/media/input.h"
#include "tests/support/frames.h"

namespace game::test {

using sl::test::kFrame;

// A bare scene for the HUD widgets; the engine's own input and clock start fresh in each test.
class HudScene : public ::testing::Test {
protected:
    sl::SceneObject& object(const std::string& name, sl::SceneObject* parent = nullptr) {
        return engine.createObject(name, parent);
    }
    void frames(int count) { engine.runFrames(count, kFrame); }
    void runFor(double seconds) { sl::test::runFor(engine, seconds); }

    sl::Engine engine;
};

}  // namespace game::test
