#include "platform/media/analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/engine.h"

#include "tests/support/temp_dir.h"

namespace sl {
namespace {

namespace fs = std::filesystem;
using Status = AnalyticsClient::Status;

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
    ~Analytics() override {
        client.holdWriter(false);
        client.flush();
        if (HasFailure()) dir.keep();
    }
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
    EXPECT_EQ(nlohmann::json::parse(written[1]).at("name"), "say \"hi\"\n");
}

struct CheckCase {
    const char* what;
    void (*setUp)(AnalyticsClient&, const fs::path& dir);
    Status expected;
};

void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.what;
}

class PrerequisiteCheck : public Analytics, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(PrerequisiteCheck, CompletesOnAWorkerThread) {
    GetParam().setUp(client, dir.path());
    std::promise<std::pair<Status, std::thread::id>> result;
    client.checkPrerequisites([&](Status s) { result.set_value({s, std::this_thread::get_id()}); });
    auto [status, thread] = result.get_future().get();
    client.waitForChecks();
    EXPECT_EQ(status, GetParam().expected) << statusName(status);
    EXPECT_NE(thread, std::this_thread::get_id());
}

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
    EXPECT_FALSE(fs::exists(dir / "second.jsonl"));
    EXPECT_TRUE(AnalyticsClient::of(first).enabled());
}

}  // namespace
}  // namespace sl
