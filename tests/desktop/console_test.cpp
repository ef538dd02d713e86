/*
 * Feeds lines to the console overlay through a callback that stands for the game's commands, then
 * compares the whole scrollback, so order matters as much as content. A second case gives it no
 * callback and expects it to stay shut and record nothing.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/desktop/console_overlay.h"

namespace sl::test {
namespace {

using Lines = std::vector<std::string>;

TEST(ConsoleOverlayTest, LinesEchoRunAndShowTheirOutputAndWhatTheyLogged) {
    std::vector<std::string> ran;
    desktop::ConsoleOverlay console([&](const std::string& line) -> std::string {
        ran.push_back(line);
        if (line == "boom") throw std::runtime_error("no such thing");
        if (line == "noisy") Log::warning("store: slow disk");
        // The line break splits this into two scrollback entries.
        return "first\nsecond";
    });
    console.submit("scene");
    console.submit("");  // an empty line runs nothing
    console.submit("noisy");
    console.submit("boom");
    EXPECT_EQ(ran, (Lines{"scene", "noisy", "boom"}));
    // The warning is logged before the callback returns, yet it is listed after the returned text.
    // The exception does not leave submit: its message becomes the error line.
    EXPECT_EQ(console.scrollback(),
              (Lines{"] scene", "first", "second", "] noisy", "first", "second",
                     "warning: store: slow disk", "] boom", "error: no such thing"}));
}

TEST(ConsoleOverlayTest, WithoutAConsoleTheKeyDoesNothing) {
    // The braces make an empty std::function, which is what makes the console unavailable.
    desktop::ConsoleOverlay console({});
    EXPECT_FALSE(console.available());
    console.toggle();
    EXPECT_FALSE(console.open());
    Log::warning("nobody listens");
    EXPECT_TRUE(console.scrollback().empty());
}

}  // namespace
}  // namespace sl::test
