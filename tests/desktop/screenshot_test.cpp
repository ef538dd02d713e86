#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/desktop/screenshot.h"

namespace sl::test {
namespace {

std::filesystem::path tempDir() {
    const char* root = std::getenv("SL_TEST_TMP");
    auto dir = std::filesystem::path(root ? root : "/tmp") / "desktop-png";
    std::filesystem::create_directories(dir);
    return dir;
}

// GL hands rows from the bottom; a PNG starts at the top.
TEST(ScreenshotTest, FramebufferRowsComeOutTopFirstWithoutAlpha) {
    const std::vector<std::uint8_t> gl = {
        10, 20, 30, 0,   40,  50,  60,  0,  // bottom row
        70, 80, 90, 255, 100, 110, 120, 7,  // top row
    };
    const desktop::Picture p = desktop::pictureFromGl(gl, 2, 2);
    ASSERT_EQ(p.rgb.size(), 12u);
    EXPECT_EQ(p.rgb,
              (std::vector<std::uint8_t>{70, 80, 90, 100, 110, 120, 10, 20, 30, 40, 50, 60}));
    EXPECT_TRUE(desktop::pictureFromGl({1, 2, 3}, 2, 2).rgb.empty()) << "short data";

    const auto path = tempDir() / "shot.png";
    std::string error;
    ASSERT_TRUE(desktop::writePng(path, p, error)) << error;
    int w = 0, h = 0, n = 0;
    unsigned char* back = stbi_load(path.c_str(), &w, &h, &n, 3);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(back, back + 12), p.rgb);
    stbi_image_free(back);
}

TEST(ScreenshotTest, AnUnwritablePathIsAnError) {
    const auto blocker = tempDir() / "a-file";
    std::ofstream(blocker) << "x";
    desktop::Picture p;
    p.width = p.height = 1;
    p.rgb = {1, 2, 3};
    std::string error;
    EXPECT_FALSE(desktop::writePng(blocker / "shot.png", p, error));
    EXPECT_NE(error.find("shot.png"), std::string::npos) << error;
    EXPECT_FALSE(desktop::writePng(tempDir() / "empty.png", desktop::Picture{}, error));
}

}  // namespace
}  // namespace sl::test
