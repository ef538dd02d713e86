/*
 * Checks which analytics events the manager component writes, by pointing the shared client at a
 * file in a temporary directory and reading the event names back. A test creates a manager, runs a
 * frame so that it starts up, calls its handlers and compares the names in the order they were
 * written. The client outlives each test, so the fixture undoes both the redirected path and the
 * forced status.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "_Scripts/FireBase_Manager.h"
#include "platform/media/analytics.h"
#include "tests/game/frontend/frontend_fixture.h"
#include "tests/support/temp_dir.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;
using Status = sl::AnalyticsClient::Status;

// The game's analytics client writing into a file of this test's own.
class AnalyticsEvents : public FrontendScene {
protected:
    // The default initialisers of dir and sink have already run when this body does, so the path
    // is complete here.
    AnalyticsEvents() : client(sl::AnalyticsClient::instance()) {
        client.setSinkPath(sink);
        client.forceStatus(Status::Available);
    }
    // Waits before flushing, so that a check still running cannot add to the file afterwards. The
    // body runs before dir is destroyed, so the last write still has its folder.
    ~AnalyticsEvents() override {
        client.waitForChecks();
        client.flush();
        client.forceStatus(std::nullopt);
        client.setSinkPath({});
    }

    FireBase_Manager& manager(sl::Engine& e) {
        return e.createObject("Analytics").addComponent<FireBase_Manager>();
    }
    // Flushes first, because the client may still hold events back. Each line is one JSON object;
    // a malformed line or a missing name throws and fails the test.
    std::vector<std::string> events() {
        client.flush();
        std::vector<std::string> names;
        std::ifstream in(sink);
        for (std::string line; std::getline(in, line);) {
            names.push_back(nlohmann::json::parse(line).at("name").get<std::string>());
        }
        return names;
    }

    sl::AnalyticsClient& client;
    // Must stay above sink, which is built from it.
    sl::test::TempDir dir{"frontend-analytics"};
    fs::path sink = dir / "analytics.jsonl";
};

TEST_F(AnalyticsEvents, EachHandlerLogsItsOwnEventName) {
    struct Case {
        // Takes a member function pointer or a lambda; the pointer is called on the manager passed
        // in.
        std::function<void(FireBase_Manager&)> press;
        const char* event;
    };
    const Case cases[] = {
        {&FireBase_Manager::Play_Button, "Play_Button_MainMenu"},
        {&FireBase_Manager::UnlockAllCars, "Unlock All Cars"},
        {&FireBase_Manager::Garage, "Garage Button"},
        {&FireBase_Manager::Settings_Button, "Settings_Button"},
        {&FireBase_Manager::Pause_Button, "Pause_Button"},
        {&FireBase_Manager::Weapon_Selection, "Weapon selection"},
        {&FireBase_Manager::Daily_Reward_Button, "Daily_Reward_Button"},
        {[](FireBase_Manager& m) { m.Current_Level(7); }, "LevelNumber7"},
        {[](FireBase_Manager& m) { m.Current_Level(10); }, "LevelNumber10"},
        {[](FireBase_Manager& m) { m.Current_Level(-3); }, "LevelNumber-3"},
        {&FireBase_Manager::Quit, "Quit"},
        {&FireBase_Manager::Level_Started, "LevelsUnlocked0Started"},
        {&FireBase_Manager::Level_Failed, "LevelsUnlocked0Failed"},
        {&FireBase_Manager::Level_Completed, "LevelsUnlocked0Completed"},
        {[](FireBase_Manager& m) {
             // The level events carry the stored LevelsUnlocked, 0 while nothing is stored. This
             // case stores 12, so it comes last and leaves the cases above at 0.
             sl::Store::current().setInt("LevelsUnlocked", 12);
             m.Level_Failed();
         },
         "LevelsUnlocked12Failed"},
    };
    FireBase_Manager& m = manager(engine);
    engine.frame(kFrame);
    // Logged by the manager itself during the frame above, before any handler is called.
    std::vector<std::string> expected{"Game_Start"};
    for (const Case& c : cases) {
        c.press(m);
        expected.push_back(c.event);
    }
    EXPECT_EQ(events(), expected);
    EXPECT_FALSE(sl::Application::quitRequested());  // Quit only reports
}

TEST_F(AnalyticsEvents, AnAvailableClientHandsOverItsApplication) {
    FireBase_Manager& m = manager(engine);
    EXPECT_TRUE(m.app.empty());
    engine.frame(kFrame);
    client.waitForChecks();
    EXPECT_EQ(m.app.get(), client.defaultApp());
    EXPECT_FALSE(sl::Log::contains("Could not resolve", sl::LogLevel::Debug));
}

TEST_F(AnalyticsEvents, AFailedCheckIsLoggedAndEventsStillGo) {
    // Replaces the fixture's status before the manager exists, so its check meets the failure.
    client.forceStatus(Status::UnavailableMissing);
    FireBase_Manager& m = manager(engine);
    engine.frame(kFrame);
    client.waitForChecks();
    m.Play_Button();
    EXPECT_TRUE(sl::Log::contains("Could not resolve all Firebase dependencies: UnavailableMissing",
                                  sl::LogLevel::Error));
    EXPECT_TRUE(m.app.empty());
    EXPECT_EQ(events(), (std::vector<std::string>{"Game_Start", "Play_Button_MainMenu"}));
}

TEST_F(AnalyticsEvents, TheFirstManagerOutlivesItsSceneAndEveryNewOneReportsTheStart) {
    // The builder runs on every load, so the second load brings a second manager.
    engine.scenes().add(3, "Menu", [](sl::Scene& scene) {
        scene.createObject("Analytics").addComponent<FireBase_Manager>();
    });
    ASSERT_TRUE(engine.loadSceneNow(3));
    engine.frame(kFrame);
    FireBase_Manager* first = FireBase_Manager::instance.get();
    ASSERT_NE(first, nullptr);

    auto load = engine.loadScene(3);
    ASSERT_NE(load, nullptr);
    // Capped at 20 frames, so a stalled load fails the assertion below instead of hanging.
    for (int i = 0; i < 20 && !load->isDone(); ++i)
        engine.frame(kFrame);
    ASSERT_TRUE(load->isDone());
    engine.frame(kFrame);

    EXPECT_EQ(FireBase_Manager::instance.get(), first);
    // The survivor from the first load and the one the second load built.
    EXPECT_EQ(engine.findComponents<FireBase_Manager>().size(), 2u);
    EXPECT_EQ(events(), (std::vector<std::string>{"Game_Start", "Game_Start"}));
}

}  // namespace
}  // namespace game::test
