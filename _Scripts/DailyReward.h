#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace game {

// The seven-day reward calendar: one reward at a time, the next one collectable once
// `secondsToWait` has passed on the device's clock. The state is "day" and "LastRewarded".
class DailyReward : public sl::Component {
public:
    static constexpr std::array<std::int32_t, 7> kCoins{200, 500, 700, 800, 900, 1000, 1500};
    static constexpr const char* kCollect = "COLLECT";

    std::vector<sl::Ref<sl::Image>> DayButton;  // each with a Button on its object
    std::vector<sl::Ref<sl::Image>> ClaimedImages;
    std::vector<sl::Ref<sl::Text>> ButtonTexts;
    sl::Ref<sl::SceneObject> RewardPanel;
    sl::Ref<sl::Image> MenurewardBtn;
    sl::Sprite AvailableSprite;
    sl::Sprite NtAvailaableSprite;
    std::int32_t secondsToWait = 10;

    bool canGetReward = true;
    std::uint64_t lastRewarded = 0;  // wall-clock ticks of the last collection
    std::uint64_t difference = 0;
    std::uint64_t milisec = 0;
    float milisecToWait = 0;
    float secondsLeft = 0;

    // Bound to the day buttons.
    void GetReward();
    bool CanGetReward();
    void UpdateDay();
    void Reward(int day);

    // The countdown line for `seconds` left: whole seconds first, then hours (no upper
    // limit), minutes and seconds, each at least two digits: "01h 23m 45s".
    static std::string countdown(float seconds);

protected:
    void firstFrame() override;
    void frameTick() override;

private:
    template <class T>
    T* entry(const std::vector<sl::Ref<T>>& list, long long index, const char* listName);
    void showMenuImage();

    std::set<std::string> reported_;
    std::uint64_t reportedClockBack_ = 0;
};

}  // namespace game
