#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/media/haptics.h"
#include "platform/media/web.h"
#include "platform/store/store.h"
#include "tests/support/frames.h"

namespace game::test {

using sl::test::kFrame;

// A live front-end scene in a fresh engine (its own in-memory store and haptics recorder), the
// web recorder emptied, and the three scenes the front end moves between in the scene list.
// Plain, so that a table of cases can build one per case.
class FrontendFixture {
public:
    FrontendFixture() {
        sl::Web::setRecording(true);
        sl::Web::clearOpened();
        sl::Log::clear();
        for (auto [index, name] : {std::pair{0, "Start"}, {1, "Gameplay"}, {2, "WeaponSelect"}}) {
            engine.scenes().add(index, name, [](sl::Scene&) {});
        }
    }
    ~FrontendFixture() { sl::Application::resetQuit(); }

    sl::Store& store() { return sl::Store::current(); }

    void runFor(double seconds) { sl::test::runFor(engine, seconds); }
    // The scene a load has been started for, or "" when none is pending.
    std::string pendingScene() const {
        return engine.pendingLoad() ? engine.pendingLoad()->sceneName() : std::string();
    }

    sl::Engine engine;
};

class FrontendScene : public FrontendFixture, public ::testing::Test {};

}  // namespace game::test
