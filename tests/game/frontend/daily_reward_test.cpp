/*
 * Drives the daily reward calendar through first launch, collecting, waiting and unusable saved
 * state, on a wall clock that moves only when a test changes it. The fixture wires the component
 * up on an inactive object, and start() activates it, so a test sets the store, the clock and the
 * interval before that call. From then on a test calls GetReward, advances now, runs a frame and
 * reads the buttons, texts and stored keys.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "_Scripts/DailyReward.h"
#include "_Scripts/Score.h"
#include "platform/core/wall_clock.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace game::test {
namespace {

// One second is therefore 10,000,000 ticks, the unit of both the clock and the stored
// LastRewarded.
constexpr std::uint64_t kTicksPerMs = 10'000;
constexpr std::uint64_t kStart = 638'000'000'000'000'000ULL;  // a day in 2022, in ticks

// The calendar with seven days (or fewer, to show a short scene), a wallet and a clock the
// test moves by hand.
class Calendar : public FrontendFixture {
public:
    explicit Calendar(int days = 7) {
        // Reads now through this at each call, so changing the field moves the clock at once. The
        // object must stay where it was built, and only one Calendar can own the clock at a time.
        sl::WallClock::setSource([this] { return now; });
        sl::SceneObject& walletObject = engine.createObject("Wallet");
        wallet = &walletObject.addComponent<Score>();
        holder = &engine.createObject("Daily Reward");
        // Kept inactive so that the component does not start up before its references below are
        // filled in.
        holder->setActive(false);
        reward = &holder->addComponent<DailyReward>();
        // The three lists grow in step, so index d means the same day in each. The button sits on
        // the same object as the day's image, which is how enabled() finds it.
        for (int d = 0; d < days; ++d) {
            sl::SceneObject& day = engine.createObject("Day " + std::to_string(d));
            reward->DayButton.emplace_back(&day.addComponent<sl::Image>());
            day.addComponent<sl::Button>();
            sl::SceneObject& marker = engine.createObject("Claimed " + std::to_string(d));
            marker.setActive(false);
            reward->ClaimedImages.emplace_back(&marker.addComponent<sl::Image>());
            reward->ButtonTexts.emplace_back(
                &engine.createObject("Line " + std::to_string(d)).addComponent<sl::Text>());
        }
        panel = &engine.createObject("Reward Panel");
        panel->setActive(false);
        reward->RewardPanel = panel;
        menuImage = &engine.createObject("Menu Reward").addComponent<sl::Image>();
        reward->MenurewardBtn = menuImage;
        reward->AvailableSprite = sl::makeSprite("available", sl::Color::white());
        reward->NtAvailaableSprite = sl::makeSprite("not available", sl::Color::black());
    }
    // The source captured this, so it must be gone before the object is.
    ~Calendar() { sl::WallClock::setSource({}); }

    void start() {
        holder->setActive(true);
        engine.frame(kFrame);
    }
    bool enabled(int d) const {
        return reward->DayButton[d]->object().getComponent<sl::Button>()->interactable;
    }
    bool marked(int d) const { return reward->ClaimedImages[d]->object().activeSelf(); }
    std::string line(int d) const { return reward->ButtonTexts[d]->text; }
    std::vector<int> enabledDays() const {
        std::vector<int> out;
        for (int d = 0; d < static_cast<int>(reward->DayButton.size()); ++d)
            if (enabled(d)) out.push_back(d);
        return out;
    }
    std::vector<int> markedDays() const {
        std::vector<int> out;
        for (int d = 0; d < static_cast<int>(reward->ClaimedImages.size()); ++d)
            if (marked(d)) out.push_back(d);
        return out;
    }

    std::uint64_t now = kStart;
    Score* wallet = nullptr;
    sl::SceneObject* holder = nullptr;
    DailyReward* reward = nullptr;
    sl::SceneObject* panel = nullptr;
    sl::Image* menuImage = nullptr;
};

TEST(DailyRewardCountdown, RoundsToWholeSecondsBeforeSplitting) {
    struct Case {
        float seconds;
        const char* line;
    };
    // 59.6 rounds to 60 and becomes one minute, where splitting first could show 60 seconds.
    // 5025.4 rounds to 5025, which is 3600 + 23 * 60 + 45. Hours do not wrap at 24, so 90000 shows
    // 25h.
    const Case cases[] = {
        {5025.4f, "01h 23m 45s"}, {86399.9f, "24h 00m 00s"}, {0.2f, "00h 00m 00s"},
        {59.6f, "00h 01m 00s"},   {3599.5f, "01h 00m 00s"},  {90000.0f, "25h 00m 00s"},
        {9.0f, "00h 00m 09s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DailyReward::countdown(c.seconds), c.line) << c.seconds;
}

TEST(DailyRewardFirstLaunch, OpensThePanelWithOnlyDayOneToCollect) {
    Calendar f;
    f.start();
    EXPECT_TRUE(f.panel->activeSelf());
    EXPECT_EQ(f.enabledDays(), std::vector<int>{0});
    // The marker covers the current day too, even before it is collected.
    EXPECT_EQ(f.markedDays(), std::vector<int>{0});
    EXPECT_EQ(f.line(0), "COLLECT");
    EXPECT_EQ(f.menuImage->sprite, f.reward->AvailableSprite);
}

TEST(DailyRewardFirstLaunch, ALaterLaunchKeepsThePanelClosed) {
    Calendar f;
    // A stored reward time is what sets this launch apart from the first one.
    f.store().setString("LastRewarded", std::to_string(kStart));
    f.start();
    EXPECT_FALSE(f.panel->activeSelf());
}

TEST(DailyRewardCollect, DayOnePaysAndStartsTheCountdown) {
    Calendar f;
    f.reward->secondsToWait = 86'400;
    f.start();
    f.reward->GetReward();
    EXPECT_EQ(f.store().getInt("HightScore"), 200);
    EXPECT_EQ(f.store().getInt("day"), 1);
    EXPECT_EQ(f.store().getString("LastRewarded"), std::to_string(kStart));
    // One second of the 86,400 has passed, leaving 86,399, or 23:59:59.
    f.now += 1'000 * kTicksPerMs;
    f.engine.frame(kFrame);
    EXPECT_EQ(f.line(1), "23h 59m 59s");
    EXPECT_EQ(f.line(0), "COLLECT") << "earlier days keep what they last showed";
    EXPECT_EQ(f.markedDays(), (std::vector<int>{0, 1}));
    // The next day's button is already interactable during the wait; it is GetReward that refuses
    // an early press.
    EXPECT_EQ(f.enabledDays(), std::vector<int>{1});
    EXPECT_EQ(f.menuImage->sprite, f.reward->NtAvailaableSprite);
}

TEST(DailyRewardCollect, DaySevenPaysTheMostAndWrapsToDayOne) {
    Calendar f;
    // Days are stored from 0, so 6 is the seventh. It pays 1500 on top of the 10 already there.
    f.store().setInt("day", 6);
    f.store().setInt("HightScore", 10);
    f.start();
    f.reward->GetReward();
    EXPECT_EQ(f.store().getInt("HightScore"), 1510);
    EXPECT_EQ(f.store().getInt("day"), 0);
    // No frame has run since GetReward, so the call itself must refresh the markers and buttons.
    EXPECT_EQ(f.markedDays(), std::vector<int>{0});
    EXPECT_EQ(f.enabledDays(), std::vector<int>{0});
}

TEST(DailyRewardCollect, AWeekPaysFiftySixHundred) {
    Calendar f;
    f.start();
    for (int d = 0; d < 7; ++d) {
        f.reward->GetReward();
        // Eleven seconds must exceed the component's default wait, which this test leaves alone;
        // otherwise the next press would pay nothing and the total would fall short.
        f.now += 11'000 * kTicksPerMs;
        f.engine.frame(kFrame);
    }
    EXPECT_EQ(f.store().getInt("HightScore"), 5600);
    EXPECT_EQ(f.store().getInt("day"), 0);
}

TEST(DailyRewardWait, TheIntervalMustBeStrictlyExceeded) {
    struct Case {
        std::uint64_t afterMs;
        bool available;
    };
    for (const Case c : {Case{10'000, false}, Case{10'001, true}, Case{9'000, false}}) {
        Calendar f;
        f.reward->secondsToWait = 10;
        f.start();
        f.reward->GetReward();
        f.now += c.afterMs * kTicksPerMs;
        f.engine.frame(kFrame);
        EXPECT_EQ(f.reward->canGetReward, c.available) << c.afterMs << " ms";
        EXPECT_EQ(f.line(1) == "COLLECT", c.available) << c.afterMs << " ms";
    }
}

TEST(DailyRewardWait, APressWhileWaitingChangesNothing) {
    Calendar f;
    f.start();
    f.reward->GetReward();
    const std::string last = f.store().getString("LastRewarded");
    // Still inside the default wait, which must be at least 5 s for this test to hold. The
    // unchanged LastRewarded below shows that a refused press does not restart the wait.
    f.now += 5'000 * kTicksPerMs;
    f.engine.frame(kFrame);
    f.reward->GetReward();
    f.engine.frame(kFrame);
    EXPECT_EQ(f.store().getInt("HightScore"), 200);
    EXPECT_EQ(f.store().getInt("day"), 1);
    EXPECT_EQ(f.store().getString("LastRewarded"), last);
}

TEST(DailyRewardStoredState, UnusableValuesMakeTheRewardAvailableAndAreLogged) {
    struct Case {
        const char* name;
        const char* lastRewarded;
        std::uint64_t clock;
        const char* logged;
    };
    // "123abc" must be refused as a whole, not read as 123. In the last case the stored time is
    // one tick after kStart and the clock an hour before it; the reward opens at once instead of
    // waiting for the clock to catch up.
    const Case cases[] = {
        {"not a number", "yesterday", kStart, "not a time"},
        {"trailing junk", "123abc", kStart, "not a time"},
        {"clock set back", "638000000000000001", kStart - 3'600 * 10'000'000ULL, "earlier"},
    };
    for (const Case& c : cases) {
        Calendar f;
        f.reward->secondsToWait = 86'400;
        f.store().setString("LastRewarded", c.lastRewarded);
        f.now = c.clock;
        f.start();
        f.engine.frame(kFrame);
        EXPECT_TRUE(f.reward->canGetReward) << c.name;
        EXPECT_TRUE(sl::Log::contains(c.logged)) << c.name;
    }
}

TEST(DailyRewardStoredState, ADayOutsideTheCalendarIsLoggedAndSkipped) {
    struct Case {
        int days;
        int storedDay;
        std::vector<int> enabled;
    };
    // Days 9 and -1 lie outside any calendar. Day 5 is a valid day, but a scene with four days has
    // no button for it. Day 2 of four is the ordinary case.
    const Case cases[] = {{7, 9, {}}, {7, -1, {}}, {4, 5, {}}, {4, 2, {2}}};
    for (const Case& c : cases) {
        Calendar f(c.days);
        f.store().setInt("day", c.storedDay);
        f.start();
        f.engine.frame(kFrame);
        EXPECT_EQ(f.enabledDays(), c.enabled) << c.days << " days, day " << c.storedDay;
        // Expected whenever the stored day has no entry in this scene. The last case expects no
        // such line after three that log it, so each Calendar must begin with an empty log.
        EXPECT_EQ(sl::Log::contains("ButtonTexts["), c.storedDay < 0 || c.storedDay >= c.days);
        f.reward->GetReward();  // pays nothing outside 0..6, never crashes
        // Payment depends on the seven-day range and not on the scene: day 5 pays even with only
        // four buttons.
        EXPECT_EQ(f.store().getInt("HightScore") > 0, c.storedDay >= 0 && c.storedDay < 7);
    }
}

}  // namespace
}  // namespace game::test
