/*
 * Sets a slider once per case and checks both the value it ends with and whether its listener ran.
 * Range, rounding and start value are put in place before the listener is added, so what is heard
 * comes from the one setValue() call. Whether the value changed is judged after clamping and
 * rounding: asking for 3.2 while holding 3 raises nothing.
 */
#include "platform/ui/slider.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace sl {
namespace {

struct ChangeCase {
    const char* what;
    float min, max;
    bool whole;
    float start, set;
    float expected;
    bool fires;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's text in its messages
// instead of raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) {
    *os << c.what;
}

class SliderChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(SliderChange, RaisesOnlyOnARealChange) {
    const ChangeCase& c = GetParam();
    Engine engine;
    Slider& slider = engine.createObject("Volume").addComponent<Slider>();
    slider.minValue = c.min;
    slider.maxValue = c.max;
    slider.wholeNumbers = c.whole;
    slider.setValueWithoutNotify(c.start);
    std::vector<float> heard;
    slider.onValueChanged.add([&](float v) { heard.push_back(v); });

    slider.setValue(c.set);

    EXPECT_EQ(slider.value(), c.expected);
    // Comparing whole lists also catches a listener that runs twice for one change.
    EXPECT_EQ(heard, c.fires ? std::vector<float>{c.expected} : std::vector<float>{});
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// With whole numbers in the range 0.5 to 2.5, setting 2.5 must give 2, as 3 would lie above the
// maximum. NaN leaves the held 0.5 alone and raises nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliderChange,
    ::testing::Values(ChangeCase{"same value", 0, 1, false, 0.5f, 0.5f, 0.5f, false},
                      ChangeCase{"new value", 0, 1, false, 0.5f, 0.25f, 0.25f, true},
                      ChangeCase{"clamped to the value held", 0, 1, false, 1, 2, 1, false},
                      ChangeCase{"clamped to a new value", 0, 1, false, 0.5f, -3, 0, true},
                      ChangeCase{"rounds to the value held", 0, 10, true, 3, 3.2f, 3, false},
                      ChangeCase{"rounds to a new value", 0, 10, true, 3, 3.6f, 4, true},
                      ChangeCase{"whole numbers within a fractional range", 0.5f, 2.5f, true, 1,
                                 2.5f, 2, true},
                      ChangeCase{"not a number", 0, 1, false, 0.5f, kNaN, 0.5f, false}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores here, so "same value" becomes
        // "same_value". The names must also be unique, so no two cases may share a text.
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

}  // namespace
}  // namespace sl
