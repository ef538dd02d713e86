/*
 * Exercises the analytics client from logEvent() to the JSON lines its writer puts in the sink
 * file. Events are queued by the calling thread, so flush() has to come before lines() reads the
 * file back, or the read may miss events still on their way. Prerequisite checks answer through a
 * callback on a worker thread, and the tests wait for them before reading results or letting
 * captured locals go. The last test builds two engines: instance() follows the newest one, while
 * of() picks one explicitly.
 */
#include "platform/media/analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <mutex>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/engine.h"

#include "tests/support/temp_dir.h"

namespace sl {
namespace {

namespace fs = std::filesystem;
using Status = AnalyticsClient::Status;

// A file that does not exist gives an empty vector, because getline fails at once on a stream that
// did not open.
std::vector<std::string> lines(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Each test has its own client writing into its own folder.
class Analytics : public ::testing::Test {
protected:
    Analytics() : sink(dir / "analytics.jsonl") { client.setSinkPath(sink); }
    // A failed ASSERT can leave a test with the writer still held, so it is released before
    // flush() waits for it. The folder is kept after a failure so that the written file can be
    // inspected.
    ~Analytics() override {
        client.holdWriter(false);
        client.flush();
        if (HasFailure()) dir.keep();
    }
    // The order of these members matters: sink is built from dir, and the client is destroyed
    // before the folder it writes into.
    test::TempDir dir{"media-analytics"};
    fs::path sink;
    AnalyticsClient client;
};

TEST_F(Analytics, TenThousandEventsInOneFrameAreWrittenInOrderWithoutWaitingForTheDisk) {
    client.holdWriter(true);
    for (int i = 0; i < 10000; ++i)
        client.logEvent("LevelNumber" + std::to_string(i));
    // Every call has returned while the writer is held: nothing can have reached the file.
    EXPECT_TRUE(lines(sink).empty());

    client.holdWriter(false);
    client.flush();
    auto written = lines(sink);
    ASSERT_EQ(written.size(), 10000u);
    long long previous = 0;
    for (int i = 0; i < 10000; ++i) {
        auto event = nlohmann::json::parse(written[i]);
        ASSERT_EQ(event.at("name"), "LevelNumber" + std::to_string(i));
        long long time = event.at("time").get<long long>();
        // Times may repeat, since many events fall within one tick of the clock, but they may not
        // go backwards.
        EXPECT_GE(time, previous);
        previous = time;
        ASSERT_EQ(event.size(), 2u);  // a name and a time, nothing about the player
    }
}

TEST_F(Analytics, DisabledEventsAreDroppedAndNamesAreKeptExactly) {
    client.logEvent("Unlock All Cars");
    client.setEnabled(false);
    client.logEvent("Pause_Button");
    client.setEnabled(true);
    client.logEvent("say \"hi\"\n");
    client.flush();
    auto written = lines(sink);
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(written[0]).at("name"), "Unlock All Cars");
    // The quotes and the newline have to be escaped in the file: a raw newline would split the
    // event in two and make three lines.
    EXPECT_EQ(nlohmann::json::parse(written[1]).at("name"), "say \"hi\"\n");
}

// A crash mid-write leaves half a line; the next event must not be glued to it.
TEST_F(Analytics, AnEventAfterATornLineStartsALineOfItsOwn) {
    // The temporary stream closes at the end of this statement, so the half line is on disk before
    // the first event is logged.
    std::ofstream(sink, std::ios::binary) << "{\"name\":\"Pause_Button\",\"ti";
    client.logEvent("Resume_Button");
    client.flush();
    client.logEvent("OnGun");
    client.flush();
    const auto written = lines(sink);
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0], "{\"name\":\"Pause_Button\",\"ti");
    EXPECT_EQ(nlohmann::json::parse(written[1]).at("name"), "Resume_Button");
    EXPECT_EQ(nlohmann::json::parse(written[2]).at("name"), "OnGun");
}

// The start scene asks on every return to the menu: one thread serves every check, instead of
// a thread (and its stack) kept per check until exit.
TEST_F(Analytics, EveryCheckRunsOnTheOneCheckThread) {
    std::mutex mutex;
    std::set<std::thread::id> threads;
    int handled = 0;
    for (int i = 0; i < 50; ++i) {
        client.checkPrerequisites([&](Status) {
            std::lock_guard lock(mutex);
            threads.insert(std::this_thread::get_id());
            ++handled;
        });
    }
    // The callbacks hold references to the locals above, so all fifty must have run before the
    // function returns.
    client.waitForChecks();
    std::lock_guard lock(mutex);
    EXPECT_EQ(handled, 50);
    EXPECT_EQ(threads.size(), 1u);
}

struct CheckCase {
    const char* what;
    // A plain function pointer is enough because the setup lambdas capture nothing.
    void (*setUp)(AnalyticsClient&, const fs::path& dir);
    Status expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints a failing case by its
// label instead of its raw bytes.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.what;
}

class PrerequisiteCheck : public Analytics, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(PrerequisiteCheck, CompletesOnAWorkerThread) {
    GetParam().setUp(client, dir.path());
    std::promise<std::pair<Status, std::thread::id>> result;
    client.checkPrerequisites([&](Status s) { result.set_value({s, std::this_thread::get_id()}); });
    auto [status, thread] = result.get_future().get();
    // get() can return while set_value() is still finishing on the worker, so the check is waited
    // for before the promise goes out of scope.
    client.waitForChecks();
    EXPECT_EQ(status, GetParam().expected) << statusName(status);
    EXPECT_NE(thread, std::this_thread::get_id());
}

// The last argument turns the label into part of the test's name, so labels must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrerequisiteCheck,
    ::testing::Values(
        CheckCase{"writable", [](AnalyticsClient&, const fs::path&) {}, Status::Available},
        CheckCase{"disabled", [](AnalyticsClient& c, const fs::path&) { c.setEnabled(false); },
                  Status::UnavailableDisabled},
        CheckCase{"unwritable",
                  [](AnalyticsClient& c, const fs::path& dir) {
                      // A plain file where the folder should be: no user can write under it.
                      std::ofstream(dir / "blocked") << "x";
                      c.setSinkPath(dir / "blocked" / "analytics.jsonl");
                  },
                  Status::UnavailablePermission},
        CheckCase{
            "forced",
            [](AnalyticsClient& c, const fs::path&) { c.forceStatus(Status::UnavailableUpdating); },
            Status::UnavailableUpdating}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(AnalyticsStatus, NamesAreTheEnumeratorsAsWritten) {
    EXPECT_STREQ(statusName(Status::Available), "Available");
    EXPECT_STREQ(statusName(Status::UnavailableUpdaterequired), "UnavailableUpdaterequired");
    EXPECT_STREQ(statusName(Status::UnavailableOther), "UnavailableOther");
    EXPECT_EQ(static_cast<int>(Status::Available), 0);
}

// Each engine has its own client: switching analytics off or moving the sink in one leaves
// the other's events where they were going.
TEST(EngineAnalytics, EachEngineLogsThroughItsOwnClient) {
    test::TempDir dir{"media-engines"};
    Engine first;
    // With one engine alive instance() is the first engine's client; after the next line the same
    // call reaches the second's.
    AnalyticsClient::instance().setSinkPath(dir / "first.jsonl");
    Engine second;
    EXPECT_NE(&AnalyticsClient::instance(), &AnalyticsClient::of(first));
    AnalyticsClient::instance().setSinkPath(dir / "second.jsonl");
    AnalyticsClient::instance().setEnabled(false);

    AnalyticsClient::of(first).logEvent("Game_Start");
    AnalyticsClient::instance().logEvent("Dropped");
    AnalyticsClient::of(first).flush();
    AnalyticsClient::instance().flush();
    const auto written = lines(dir / "first.jsonl");
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(written[0])["name"], "Game_Start");
    // Neither setting the path nor logging while disabled may create the file.
    EXPECT_FALSE(fs::exists(dir / "second.jsonl"));
    EXPECT_TRUE(AnalyticsClient::of(first).enabled());
}

}  // namespace
}  // namespace sl
