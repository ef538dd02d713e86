#include "platform/desktop/ui_fonts.h"

#include <imgui.h>

#include <filesystem>

#include "platform/core/log.h"

namespace sl::desktop {
namespace {

// Latin-1 plus the dashes, bullets and arrows a HUD line may carry; titles only need ASCII,
// which keeps the atlas of the big size small.
const ImWchar kRanges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x2190, 0x2193, 0};
const ImWchar kTitleRanges[] = {0x0020, 0x007E, 0};

struct Size {
    float pixels;
    const ImWchar* ranges;
};
constexpr Size kSizes[] = {{20, kRanges}, {40, kRanges}, {64, kRanges}, {112, kTitleRanges}};

ImFont* loadFace(ImFontAtlas& atlas, const char* path, Size size, bool available) {
    ImFontConfig config;
    config.OversampleH = 2;
    config.OversampleV = 1;
    config.PixelSnapH = true;
    if (available) {
        if (ImFont* f = atlas.AddFontFromFileTTF(path, size.pixels, &config, size.ranges)) return f;
    }
    config.SizePixels = size.pixels;
    return atlas.AddFontDefault(&config);
}

}  // namespace

void UiFonts::load() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    sizes_.clear();
    std::error_code ec;
    const bool regular = std::filesystem::exists(kRegularPath, ec);
    const bool bold = std::filesystem::exists(kBoldPath, ec);
    if (!regular || !bold) {
        Log::warning(std::string("fonts: ") + (regular ? kBoldPath : kRegularPath) +
                     " is missing (install fonts-dejavu-core); using the built-in font");
    }
    for (Size size : kSizes) {
        // The console and ImGui's own windows use the first font added.
        ImFont* r = loadFace(atlas, kRegularPath, size, regular);
        ImFont* b = loadFace(atlas, kBoldPath, size, bold);
        sizes_.push_back({size.pixels, r, b});
    }
}

ImFont* UiFonts::pick(float pixels, bool bold) const {
    if (sizes_.empty()) return ImGui::GetFont();
    for (const Sized& s : sizes_) {
        if (s.size >= pixels * 0.85f) return bold ? s.bold : s.regular;
    }
    return bold ? sizes_.back().bold : sizes_.back().regular;
}

}  // namespace sl::desktop
