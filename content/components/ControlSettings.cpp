/*
 * Keeps the settings rows and the player settings in step. A handler copies the current settings,
 * changes the one field its row's member pointer selects, sets the copy and then refreshes every
 * row, so the widgets show what Settings holds.
 */
#include "content/components/ControlSettings.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace sl::content {

// A "%" value is a fraction: 0.25 gives "25%". With "x", 1.5 gives "1.5x"; any other unit follows
// the rounded number, so 12.4 with "m" gives "12m".
std::string ControlSettings::shown(float value, const char* unit) {
    char text[32];
    if (std::strcmp(unit, "%") == 0) {
        std::snprintf(text, sizeof text, "%d%%", static_cast<int>(std::lround(value * 100)));
    } else if (std::strcmp(unit, "x") == 0) {
        std::snprintf(text, sizeof text, "%.1fx", static_cast<double>(value));
    } else {
        std::snprintf(text, sizeof text, "%d%s", static_cast<int>(std::lround(value)), unit);
    }
    return text;
}

void ControlSettings::firstFrame() {
    refresh();
}

void ControlSettings::refresh() {
    const PlayerSettings& s = Settings::get();
    for (SliderRow& row : sliders) {
        // Set without notifying, so that a refresh does not count as the player moving the slider.
        if (row.slider) row.slider->setValueWithoutNotify(s.*(row.member));
        if (row.value) row.value->text = shown(s.*(row.member), row.unit);
    }
    for (SwitchRow& row : switches)
        if (row.value) row.value->text = s.*(row.member) ? "ON" : "OFF";
}

void ControlSettings::onSlider(int index) {
    if (index < 0 || index >= static_cast<int>(sliders.size())) return;
    SliderRow& row = sliders[static_cast<std::size_t>(index)];
    if (!row.slider) return;
    PlayerSettings s = Settings::get();
    s.*(row.member) = row.slider->value();
    Settings::set(s);
    refresh();
}

void ControlSettings::Toggle(int index) {
    if (index < 0 || index >= static_cast<int>(switches.size())) return;
    PlayerSettings s = Settings::get();
    bool& value = s.*(switches[static_cast<std::size_t>(index)].member);
    value = !value;
    Settings::set(s);
    refresh();
}

void ControlSettings::ResetToDefaults() {
    Settings::reset();
    refresh();
}

}  // namespace sl::content
