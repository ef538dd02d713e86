#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "content/scene_list.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/media/analytics.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"
#include "tests/support/frames.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_name.h"

namespace sl::content::test {

using sl::test::kFrame;

// The game's scene list in a fresh engine (with its own in-memory store). Analytics events go
// to a file of the test's own under the test folder, never to the user's data folder.
class ContentFixture {
public:
    ContentFixture() {
        Log::clear();
        const std::filesystem::path dir = sl::test::testRoot() / "content";
        std::filesystem::create_directories(dir);
        events_ = dir / (sl::test::currentTestName("analytics") + ".jsonl");
        AnalyticsClient::instance().flush();
        std::filesystem::remove(events_);
        AnalyticsClient::instance().setSinkPath(events_);
        registerScenes(engine);
    }

    // The names of the analytics events logged so far, in order.
    std::vector<std::string> analyticsEvents() const {
        AnalyticsClient::instance().flush();
        std::vector<std::string> names;
        std::ifstream in(events_);
        const std::regex name("\"name\":\"([^\"]*)\"");
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (std::regex_search(line, m, name)) names.push_back(m[1]);
        }
        return names;
    }

    Store& store() { return Store::current(); }

    // The gameplay scene on story mission `n` against soldiers, as the front end leaves it.
    void startMission(int n) {
        store().setInt("Level_Mode", 1);
        store().setInt("Human_Selected", 1);
        store().setInt("Level_Number", n);
        ASSERT_TRUE(engine.loadSceneNow(1));
    }

    void frames(int count) { engine.runFrames(count, kFrame); }
    void runFor(double seconds) { sl::test::runFor(engine, seconds); }
    // Frames until `done` holds, at most `limit`; returns whether it came.
    template <class F>
    bool runUntil(F done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            engine.frame(kFrame);
        }
        return done();
    }

    SceneObject* find(const std::string& path) const { return engine.find(path); }
    bool shown(const std::string& path) const {
        SceneObject* o = find(path);
        return o && o->activeInHierarchy();
    }
    // Presses the button at `path` as a tap would; fails the test when there is none or it
    // does not take the press.
    void press(const std::string& path) {
        SceneObject* o = find(path);
        ASSERT_NE(o, nullptr) << "no object " << path;
        auto* button = o->getComponent<Button>();
        ASSERT_NE(button, nullptr) << path << " is not a button";
        ASSERT_TRUE(button->press()) << path << " did not take the press";
    }

    Engine engine;

private:
    std::filesystem::path events_;
};

}  // namespace sl::content::test
