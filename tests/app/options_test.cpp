#include <gtest/gtest.h>

#include "app/options.h"

namespace sl::app {
namespace {

TEST(CommandLine, AcceptsTheDocumentedOptions) {
    ParseResult r =
        parseOptions({"--headless", "--data-dir", "/tmp/x", "--seed", "42", "--frame-time", "0.05",
                      "--frames", "120", "--exec", "-", "--size", "800x600"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.dataDir, "/tmp/x");
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_FLOAT_EQ(r.options.frameTime, 0.05f);
    EXPECT_EQ(r.options.frames, 120);
    EXPECT_EQ(r.options.exec, "-");
    EXPECT_EQ(r.options.width, 800);
    EXPECT_EQ(r.options.height, 600);
    EXPECT_FLOAT_EQ(parseOptions({}).options.frameTime, 1.0f / 60.0f);
}

TEST(CommandLine, AutoplayTakesEveryMode) {
    for (const char* mode : {"story", "survival", "levels", "warzone", "waves"}) {
        ParseResult r = parseOptions({"--autoplay", mode});
        EXPECT_EQ(r.error, "") << mode;
        EXPECT_EQ(r.options.autoplay, mode);
    }
    ParseResult r = parseOptions({"--autoplay", "survival", "--seconds", "90.5"});
    ASSERT_EQ(r.error, "");
    EXPECT_DOUBLE_EQ(r.options.seconds, 90.5);
    EXPECT_DOUBLE_EQ(parseOptions({}).options.seconds, 0) << "survival plays on by default";
}

TEST(CommandLine, RejectsBadValuesWithAMessage) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},
        {"--frames", "-3"},
        {"--frames", "ten"},
        {"--seed", "1.5"},
        {"--frame-time", "0"},
        {"--frame-time", "nan"},
        {"--frame-time", "2"},
        {"--size", "12x"},
        {"--size", "100x100"},
        {"--data-dir"},
        {"--autoplay", "chess"},
        {"--autoplay"},
        {"--seconds", "0"},
        {"--seconds", "nan"},
        {"--seconds", "-5"},
        {"--seconds"},
        {"--enemies", "robots"},
        {"--what"},
        // A screenshot needs the window.
        {"--screenshot", "shot.png", "--headless"},
    };
    for (const auto& args : bad) {
        EXPECT_NE(parseOptions(args).error, "")
            << args[0] << (args.size() > 1 ? " " + args[1] : "");
    }
}

}  // namespace
}  // namespace sl::app
