/*
 * Checks the two helpers that other tests lean on: a loop that runs frames until a span of
 * unscaled time has passed, and a folder object that creates its directory and removes it on
 * destruction. The time cases each build their own engine, so no clock reading carries over. The
 * folder test looks at the disk both inside and after the scope that holds the objects.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/core/engine.h"
#include "tests/support/frames.h"
#include "tests/support/temp_dir.h"

namespace sl::test {
namespace {

namespace fs = std::filesystem;

TEST(RunFor, CountsRealTimeSoItEndsWhilePausedOrSlowed) {
    struct Case {
        float timeScale;
        double seconds;
        int frames;
    };
    // 2.05 s at 1/60 s a frame is 123 frames, and at scale 0.5 the scaled clock must then read 123
    // / 60 * 0.5 = 1.025 s. Zero seconds must run no frame.
    for (Case c : {Case{1, 1.0, 60}, Case{0.5f, 2.05, 123}, Case{0, 1.0, 60}, Case{1, 0, 0}}) {
        Engine engine;
        engine.clock().timeScale = c.timeScale;
        runFor(engine, c.seconds);
        SCOPED_TRACE(c.timeScale);
        // Fatal, so a copy counting scaled time fails here before it never ends at scale 0.
        ASSERT_NEAR(engine.clock().unscaledTime, c.frames * kFrame, 1e-6);
        EXPECT_NEAR(engine.clock().time, c.frames * kFrame * c.timeScale, 1e-6);
    }
}

TEST(TempDir, EachIsFreshUnderTheTestRootAndGoesWithItsObject) {
    fs::path first, kept;
    {
        TempDir a("support");
        TempDir b("support/nested");
        first = a.path();
        EXPECT_TRUE(fs::is_directory(a.path()));
        EXPECT_TRUE(fs::is_empty(a.path()));
        EXPECT_NE(a.path(), b.path());
        EXPECT_EQ(b.path().parent_path(), testRoot()) << "a '/' in the name makes no subfolder";
        std::ofstream(a / "file") << "x";
        if (const char* root = std::getenv("SL_TEST_TMP"); root && *root) {
            EXPECT_EQ(a.path().parent_path(), fs::path(root));
        }
        TempDir c("support");
        kept = c.path();
        c.keep();
    }
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(fs::is_directory(kept));
    // keep() switched off the destructor's removal, so the test clears this folder itself.
    fs::remove_all(kept);
}

}  // namespace
}  // namespace sl::test
