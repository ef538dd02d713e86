/*
 * Converts quality levels to and from their names and stored indices, and settles a first run's
 * level by averaging the length of a run of frames and holding the resulting frame rate against
 * limits of 50 and 110.
 */
#include "platform/desktop/render_quality.h"

namespace sl::desktop {

std::optional<Quality> parseQuality(std::string_view name) {
    if (name == "low") return Quality::Low;
    if (name == "medium") return Quality::Medium;
    if (name == "high") return Quality::High;
    return std::nullopt;
}

const char* qualityName(Quality quality) {
    switch (quality) {
        case Quality::Low:
            return "low";
        case Quality::Medium:
            return "medium";
        case Quality::High:
            return "high";
    }
    return "medium";
}

std::optional<Quality> qualityFromIndex(int index) {
    // Tied to the enum's order, where High is 2.
    if (index < 0 || index > 2) return std::nullopt;
    return static_cast<Quality>(index);
}

Quality qualityForFrameRate(float fps) {
    if (!(fps >= 50)) return Quality::Low;  // NaN too: the safe choice
    return fps >= 110 ? Quality::High : Quality::Medium;
}

std::optional<Quality> QualityPicker::frame(double seconds) {
    if (done_) return std::nullopt;
    ++frames_;
    if (frames_ <= kWarmUpFrames) return std::nullopt;
    // A stall (a drag of the window, a debugger) says nothing of the renderer.
    total_ += seconds > 0 && seconds < 0.5 ? seconds : 0.5;
    // Frames 21 to 110 are summed, so the 110th returns the choice: 90 frames adding up to 0.9 s
    // average 0.01 s, or 100 a second, which gives Medium.
    if (frames_ < kWarmUpFrames + kMeasuredFrames) return std::nullopt;
    done_ = true;
    const double average = total_ / kMeasuredFrames;
    return qualityForFrameRate(static_cast<float>(1.0 / average));
}

}  // namespace sl::desktop
