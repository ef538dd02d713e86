/*
 * Follows a picture from raw GL bytes through pictureFromGl and writePng to a PNG, which stb_image
 * decodes for comparison, and checks how both functions report bad input.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <fstream>

#include "platform/desktop/screenshot.h"
#include "tests/support/temp_dir.h"

namespace sl::test {
namespace {

// GL hands rows from the bottom; a PNG starts at the top.
TEST(ScreenshotTest, FramebufferRowsComeOutTopFirstWithoutAlpha) {
    // The alpha bytes differ (0, 0, 255, 7), so one leaking into the colours would show.
    const std::vector<std::uint8_t> gl = {
        10, 20, 30, 0,   40,  50,  60,  0,  // bottom row
        70, 80, 90, 255, 100, 110, 120, 7,  // top row
    };
    const desktop::Picture p = desktop::pictureFromGl(gl, 2, 2);
    ASSERT_EQ(p.rgb.size(), 12u);
    EXPECT_EQ(p.rgb,
              (std::vector<std::uint8_t>{70, 80, 90, 100, 110, 120, 10, 20, 30, 40, 50, 60}));
    // A 2x2 RGBA frame needs 16 bytes; three must give an empty picture.
    EXPECT_TRUE(desktop::pictureFromGl({1, 2, 3}, 2, 2).rgb.empty()) << "short data";

    const TempDir dir("desktop-png");
    const auto path = dir / "shot.png";
    std::string error;
    ASSERT_TRUE(desktop::writePng(path, p, error)) << error;
    int w = 0, h = 0, n = 0;
    // The final 3 makes stb_image return RGB whatever the file holds, so four pixels are 12 bytes.
    unsigned char* back = stbi_load(path.c_str(), &w, &h, &n, 3);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(back, back + 12), p.rgb);
    stbi_image_free(back);
}

TEST(ScreenshotTest, AnUnwritablePathIsAnError) {
    const TempDir dir("desktop-png");
    // A regular file standing where a folder is needed fails even for root, unlike permission
    // bits.
    const auto blocker = dir / "a-file";
    std::ofstream(blocker) << "x";
    desktop::Picture p;
    p.width = p.height = 1;
    p.rgb = {1, 2, 3};
    std::string error;
    EXPECT_FALSE(desktop::writePng(blocker / "shot.png", p, error));
    EXPECT_NE(error.find("shot.png"), std::string::npos) << error;
    EXPECT_FALSE(desktop::writePng(dir / "empty.png", desktop::Picture{}, error));
}

}  // namespace
}  // namespace sl::test
