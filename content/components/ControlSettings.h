#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/media/settings.h"

namespace sl {
class Slider;
class Text;
}  // namespace sl

namespace sl::content {

// The settings screen's control and video rows: each slider or switch edits one value of the
// player's settings, which take effect at once and are saved with every change.
class ControlSettings : public Component {
public:
    struct SliderRow {
        Ref<Slider> slider;
        Ref<Text> value;  // the number beside the slider
        float PlayerSettings::*member;
        const char* unit;  // "x" for a factor, "°" for degrees, "%" for a fraction
    };
    struct SwitchRow {
        Ref<Text> value;  // "ON" / "OFF"
        bool PlayerSettings::*member;
    };
    std::vector<SliderRow> sliders;
    std::vector<SwitchRow> switches;

    void onSlider(int row);
    void Toggle(int row);
    void ResetToDefaults();
    // Shows the stored settings on every row.
    void refresh();

    static std::string shown(float value, const char* unit);

protected:
    void firstFrame() override;
};

}  // namespace sl::content
