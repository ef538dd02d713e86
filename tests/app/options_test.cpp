/*
 * Feeds lists of command-line words to parseOptions and checks the ParseResult that comes back: an
 * empty error and filled-in options for good input, a message for bad input. The first tests use
 * lists written by hand. The last two start from the text of usage() instead, cutting the options
 * out of it and out of the README's table, so that the help, the README and the parser cannot
 * drift apart unnoticed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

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
    EXPECT_EQ(parseOptions({"--quality", "high"}).options.quality, "high");
    EXPECT_EQ(parseOptions({}).options.quality, "") << "no quality: the stored or measured one";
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
    // Some rows are well formed and fail on the value alone: "100x100" parses as a size, and "Low"
    // differs from an accepted quality only by its capital. "--seconds 0" is refused although 0 is
    // the default, so playing on without a limit is asked for by leaving the option out.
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
        {"--quality"},
        {"--quality", "ultra"},
        {"--quality", "Low"},
        {"--what"},
        // A screenshot needs the window.
        {"--screenshot", "shot.png", "--headless"},
        // An option where a value belongs is not taken as the value.
        {"--screenshot", "--headless"},
        {"--exec", "--headless"},
    };
    for (const auto& args : bad) {
        EXPECT_NE(parseOptions(args).error, "")
            << args[0] << (args.size() > 1 ? " " + args[1] : "");
    }
}

// "--seed N" for every option --help lists: the text before the two spaces that start its meaning.
std::set<std::string> optionsInHelp() {
    std::set<std::string> found;
    std::istringstream lines(usage());
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("  --")) continue;  // the heading and continued meanings
        // The search starts after the indent, which is itself two spaces. In "  --seed N  text"
        // the gap is found at 10, so 8 characters are kept: "--seed N". With no gap the count is
        // huge and substr stops at the line's end.
        found.insert(line.substr(2, line.find("  ", 2) - 2));
    }
    return found;
}

// Every `code span` in the first cell of the README's command-line table, "\|" read as "|".
std::set<std::string> optionsInReadme() {
    std::ifstream readme(SL_README);
    std::set<std::string> found;
    bool inSection = false;
    for (std::string line; std::getline(readme, line);) {
        // Every second-level heading sets the flag anew, so the next one ends the section; a "###
        // " heading leaves it alone.
        if (line.starts_with("## ")) inSection = line == "## Command line";
        if (!inSection || !line.starts_with("| `")) continue;
        // The cell ends at a bar with spaces on both sides, so the escaped bar inside
        // `human\|zombie` does not cut it short.
        std::string cell = line.substr(2, line.find(" | ") - 2);
        for (std::size_t open = cell.find('`'); open != std::string::npos;) {
            std::size_t close = cell.find('`', open + 1);
            std::string option = cell.substr(open + 1, close - open - 1);
            for (std::size_t bar; (bar = option.find("\\|")) != std::string::npos;)
                option.erase(bar, 1);
            found.insert(option);
            open = cell.find('`', close + 1);
        }
    }
    return found;
}

TEST(CommandLine, ReadmeTableListsExactlyTheOptionsOfHelp) {
    std::set<std::string> help = optionsInHelp();
    // Two known entries prove the help was really read; otherwise two empty sets would compare
    // equal below.
    ASSERT_TRUE(help.contains("--seed N"));
    ASSERT_TRUE(help.contains("--enemies human|zombie"));
    EXPECT_EQ(optionsInReadme(), help);
}

TEST(CommandLine, EveryOptionInHelpParses) {
    for (const std::string& option : optionsInHelp()) {
        std::vector<std::string> args;
        std::istringstream words(option);
        for (std::string word; words >> word;)
            args.push_back(word);
        if (args.size() > 1) {
            // A sample value from the placeholder: "human|zombie" gives "human".
            std::string& value = args[1];
            value = value.substr(0, value.find('|'));
            // A placeholder not named here is passed as its own text, so a new option whose parser
            // refuses that text needs a line here.
            if (value == "N" || value == "SECONDS") value = "1";
            if (value == "WxH") value = "800x600";
        }
        EXPECT_EQ(parseOptions(args).error, "") << option;
    }
}

}  // namespace
}  // namespace sl::app
