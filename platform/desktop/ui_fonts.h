#pragma once

#include <vector>

struct ImFont;

namespace sl::desktop {

// The game's typeface (DejaVu Sans and its bold) in Dear ImGui's font atlas at a few sizes;
// text picks the nearest size at or above what it needs, so it is scaled down rather than
// blown up and blurred.
class UiFonts {
public:
    static constexpr const char* kRegularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // Into the current ImGui context, before its first frame. Without the font files ImGui's
    // built-in font stands in (and a warning says so).
    void load();
    ImFont* pick(float pixels, bool bold) const;

private:
    struct Sized {
        float size;
        ImFont* regular;
        ImFont* bold;
    };
    std::vector<Sized> sizes_;
};

}  // namespace sl::desktop
