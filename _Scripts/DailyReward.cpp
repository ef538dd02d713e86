/*
 * Runs the reward calendar from two stored values, the current day and the time of the last
 * collection. Each frame CanGetReward compares the clock with that time, and the result drives the
 * day's label and the menu picture. GetReward relies on the flag from the latest check, pays,
 * stores the new time and moves the day on. UpdateDay then brings buttons and markers in line with
 * the stored day.
 */
#include "_Scripts/DailyReward.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "_Scripts/Score.h"
#include "_Scripts/StoreKeys.h"
#include "platform/core/log.h"
#include "platform/core/wall_clock.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"

namespace game {

template <class T>
T* DailyReward::entry(const std::vector<sl::Ref<T>>& list, long long index, const char* listName) {
    // An index in range may still give null for an unassigned reference, and that case is not
    // logged.
    if (index >= 0 && index < static_cast<long long>(list.size())) return list[index].get();
    // Once per list and index: the frame tick would repeat it sixty times a second.
    const std::string what = std::string(listName) + "[" + std::to_string(index) + "]";
    if (reported_.insert(what).second) {
        sl::Log::error("DailyReward " + object().path() + ": no " + what + " (the list holds " +
                       std::to_string(list.size()) + "); skipped");
    }
    return nullptr;
}

std::string DailyReward::countdown(float seconds) {
    // Rounding before the split keeps 59.6 s from reading as "60s".
    const auto total = static_cast<long long>(std::round(static_cast<double>(seconds)));
    // 3725 seconds give 1 hour, then 125 / 60 = 2 minutes, with 5 seconds left: "01h 02m 05s".
    const long long hours = total / 3600;
    const long long minutes = (total - hours * 3600) / 60;
    const long long rest = total - hours * 3600 - minutes * 60;
    char line[64];
    std::snprintf(line, sizeof line, "%02lldh %02lldm %02llds", hours, minutes, rest);
    return line;
}

void DailyReward::firstFrame() {
    UpdateDay();
    sl::Store& store = sl::Store::current();
    if (!store.hasKey(keys::LastRewarded) && RewardPanel) RewardPanel->setActive(true);
    const std::string stored = store.getString(keys::LastRewarded);
    if (!stored.empty()) {
        std::uint64_t value = 0;
        const auto [end, error] =
            std::from_chars(stored.data(), stored.data() + stored.size(), value);
        // The whole text must parse: "12x" is refused even though its digits read well.
        // lastRewarded then keeps its initial 0, so the time elapsed is the full clock reading.
        if (error == std::errc() && end == stored.data() + stored.size()) {
            lastRewarded = value;
        } else {
            sl::Log::error("DailyReward: the stored last collection \"" + stored +
                           "\" is not a time; the reward is available now");
        }
    }
    UpdateDay();
}

bool DailyReward::CanGetReward() {
    const std::uint64_t now = sl::WallClock::nowTicks();
    // Wraps when the clock reads earlier than the last collection: available at once.
    difference = now - lastRewarded;
    // Remembering the reported time limits the warning to once per collection time, though this
    // runs every frame.
    if (now < lastRewarded && reportedClockBack_ != lastRewarded) {
        reportedClockBack_ = lastRewarded;
        sl::Log::warning(
            "DailyReward: the clock reads earlier than the last collection; "
            "the reward is available now");
    }
    // One millisecond is 10000 ticks.
    milisec = difference / 10000;
    milisecToWait = static_cast<float>(static_cast<std::int64_t>(secondsToWait) * 1000);
    // With a wait of 10 s and 4 s gone, (10000 - 4000) / 1000 leaves 6 seconds. The subtraction is
    // done in double because the unsigned `milisec` may exceed the wait, and the result must be
    // able to go negative.
    secondsLeft = static_cast<float>(
        (static_cast<double>(milisecToWait) - static_cast<double>(milisec)) / 1000.0);
    // Exactly zero still counts as waiting.
    return secondsLeft < 0;
}

void DailyReward::frameTick() {
    canGetReward = CanGetReward();
    std::string line = kCollect;
    if (!canGetReward) {
        line = countdown(secondsLeft);
        const auto hours = static_cast<long long>(secondsLeft) / 3600;
        // The label is already built, so this only trims the public field to the part below an
        // hour: 3725 becomes 125. The next check computes it afresh.
        secondsLeft -= static_cast<float>(hours * 3600);
    }
    if (sl::Text* text = entry(ButtonTexts, sl::Store::current().getInt(keys::day), "ButtonTexts"))
        text->text = line;
    showMenuImage();
}

void DailyReward::showMenuImage() {
    if (MenurewardBtn) MenurewardBtn->sprite = canGetReward ? AvailableSprite : NtAvailaableSprite;
}

void DailyReward::UpdateDay() {
    const long long d = sl::Store::current().getInt(keys::day);
    for (std::size_t i = 0; i < DayButton.size(); ++i) {
        const long long day = static_cast<long long>(i);
        if (sl::Image* image = DayButton[i].get()) {
            if (auto* button = image->object().getComponent<sl::Button>())
                button->interactable = day == d;
        }
        if (sl::Image* marker = entry(ClaimedImages, day, "ClaimedImages"))
            marker->object().setActive(day <= d);
    }
    showMenuImage();
}

// Reward has to read the day before it is advanced, or the player would be paid for the following
// one. Clearing the flag at the end blocks a second press before the next frame's check.
void DailyReward::GetReward() {
    if (!canGetReward) return;
    sl::Store& store = sl::Store::current();
    Reward(store.getInt(keys::day));
    lastRewarded = sl::WallClock::nowTicks();
    store.setString(keys::LastRewarded, std::to_string(lastRewarded));
    // Days run from 0 to 6, so reaching 7 starts the calendar over.
    if (store.addInt(keys::day, 1) >= 7) store.setInt(keys::day, 0);
    canGetReward = false;
    UpdateDay();
}

// A stored day outside the table pays nothing.
void DailyReward::Reward(int day) {
    if (day >= 0 && day < static_cast<int>(kCoins.size()))
        Score::Pay(kCoins[static_cast<std::size_t>(day)]);
    UpdateDay();
}

}  // namespace game
