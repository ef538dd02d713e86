/*
 * Takes a picture of the bound framebuffer and saves it as a PNG. Bytes go from GL into an RGBA
 * buffer, through pictureFromGl into top-down RGB, and on to writePng. A rejected buffer travels
 * as an empty Picture, which writePng refuses with a reason, so the last step reports for the
 * earlier ones.
 */
#include "platform/desktop/screenshot.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

#include "platform/desktop/gl_api.h"

namespace sl::desktop {

Picture pictureFromGl(const std::vector<std::uint8_t>& rgba, int width, int height) {
    Picture p;
    // A longer buffer is accepted, a shorter one is not: 640 x 480 needs 1,228,800 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        return p;
    p.width = width;
    p.height = height;
    p.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (int y = 0; y < height; ++y) {
        // With height 3, output row 0 reads GL row 2 and output row 2 reads GL row 0.
        const std::uint8_t* src =
            rgba.data() + static_cast<std::size_t>(height - 1 - y) * width * 4;
        std::uint8_t* dst = p.rgb.data() + static_cast<std::size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return p;
}

Picture readFramebuffer(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) *
                                   static_cast<std::size_t>(height) * 4);
    GlApi& g = gl();
    g.PixelStorei(GL_PACK_ALIGNMENT, 1);
    g.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return pictureFromGl(rgba, width, height);
}

bool writePng(const std::filesystem::path& path, const Picture& picture, std::string& error) {
    if (picture.width <= 0 || picture.height <= 0) {
        error = "nothing to write (an empty frame)";
        return false;
    }
    if (path.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    // Cleared so that an error left by an earlier call isn't reported as the reason for this one.
    errno = 0;
    const int ok = stbi_write_png(path.c_str(), picture.width, picture.height, 3,
                                  picture.rgb.data(), picture.width * 3);
    if (ok) return true;
    error =
        "cannot write " + path.string() + (errno ? std::string(": ") + std::strerror(errno) : "");
    return false;
}

}  // namespace sl::desktop
