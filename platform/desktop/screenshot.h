#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace sl::desktop {

// An RGB picture with its rows from the top, as a PNG wants them.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

// GL's RGBA rows come from the bottom: turns them the right way up and drops alpha (the
// framebuffer's alpha is whatever blending left there, not transparency).
Picture pictureFromGl(const std::vector<std::uint8_t>& rgbaBottomUp, int width, int height);

// Reads the bound framebuffer (needs a current context).
Picture readFramebuffer(int width, int height);

// False with the reason in `error` (an unwritable folder, an empty picture).
bool writePng(const std::filesystem::path& path, const Picture& picture, std::string& error);

}  // namespace sl::desktop
