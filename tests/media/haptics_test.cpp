/*
 * Checks where haptic requests end up: in the built-in recorder while no device is set, and in the
 * installed device after that. The test device writes down the calls it gets, so both routes can
 * be compared as lists of names.
 */
#include "platform/media/haptics.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/engine.h"

namespace sl {
namespace {

class Rumble : public HapticsDevice {
public:
    std::vector<std::string> calls;
    // The plus sign marks a call that was allowed to fall back to plain vibration; vibrate() takes
    // no such flag.
    void selection(bool fallback) override {
        calls.push_back(fallback ? "selection+" : "selection");
    }
    void failure(bool fallback) override { calls.push_back(fallback ? "failure+" : "failure"); }
    void vibrate() override { calls.push_back("vibrate"); }
};

TEST(Haptics, TheRecorderKeepsEachRequestInOrderUntilADeviceIsInstalled) {
    Engine engine;
    Haptics::selection();
    Haptics::failure();
    Haptics::vibrate();
    EXPECT_EQ(Haptics::recorded(), (std::vector<std::string>{"selection", "failure", "vibrate"}));

    auto rumble = std::make_shared<Rumble>();
    Haptics::setDevice(rumble);
    Haptics::setFallbackVibration(false);
    Haptics::selection();
    Haptics::setFallbackVibration(true);
    Haptics::failure();
    EXPECT_EQ(rumble->calls, (std::vector<std::string>{"selection", "failure+"}));
    EXPECT_TRUE(Haptics::recorded().empty());

    // The recorder is cleared as well, so the last check sees only the request made after the
    // switch back.
    Haptics::setDevice(nullptr);  // the recorder again
    Haptics::clearRecorded();
    Haptics::vibrate();
    EXPECT_EQ(Haptics::recorded(), std::vector<std::string>{"vibrate"});
}

}  // namespace
}  // namespace sl
