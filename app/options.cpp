/*
 * Turns the words of the command line into an Options value or one error message. parseOptions
 * looks each word up in kOptions with findOption and hands the value, if the option takes one, to
 * that row's `set`; the first word refused ends the parse. Checks between options come after the
 * loop, so the order of the words does not matter to them. usage() walks the same rows, so a new
 * row is both parsed and shown in --help.
 */
#include "app/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace sl::app {
namespace {

// The whole text must be the number: "12x" stops at the 'x', so ptr is not end and it is refused,
// as are "" and " 5". `out` may already hold 12 by then, so its value counts only when this
// returns true. An unsigned T also refuses "-1".
template <class T>
bool parseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// "--headless" where a value belongs is the next option, not a file named "--headless".
bool isOptionName(const std::string& word) {
    // Only two dashes make an option name, so "-" (standard input) and "-5" still reach `set` as
    // values.
    return word.rfind("--", 0) == 0;
}

// Splits at the first 'x': "1920x1080" gives 1920 and 1080, while "1x2x3" leaves "2x3", which
// parseNumber refuses. Both limits are inclusive.
bool parseSize(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    return parseNumber(text.substr(0, x), w) && parseNumber(text.substr(x + 1), h) && w >= 320 &&
           h >= 240 && w <= 16384 && h <= 16384;
}

// Exact, lower-case match. The --autoplay row spells the modes out again in its placeholder and
// its error, so a new mode goes in all three.
bool knownAutoplay(const std::string& mode) {
    for (const char* known : {"story", "survival", "levels", "warzone", "waves"}) {
        if (mode == known) return true;
    }
    return false;
}

// The field is a template argument, so each use is a plain function that fits Option::set. The
// assignment yields true, which also reports success.
template <bool Options::*field>
bool setSwitch(Options& o, const std::string&) {
    return o.*field = true;
}

template <std::string Options::*field>
bool setText(Options& o, const std::string& value) {
    o.*field = value;
    return !value.empty();
}

// One row per option: the parser and --help both read this table, and a test holds the
// README's table to what --help prints. A switch has no value and its `set` ignores the text.
struct Option {
    std::string_view name;
    std::string_view value;    // placeholder shown in --help; empty for a switch
    std::string_view meaning;  // --help text; '\n' starts an indented line
    std::string_view error;    // when the value is missing or `set` refuses it
    // A plain pointer keeps the table constexpr; the lambdas below convert to it because they
    // capture nothing.
    bool (*set)(Options& o, const std::string& value);
};

constexpr Option kOptions[] = {
    {"--help", "", "show this help", "", setSwitch<&Options::help>},
    {"--version", "", "print the version", "", setSwitch<&Options::version>},
    {"--headless", "", "run without a window", "", setSwitch<&Options::headless>},
    {"--data-dir", "DIR", "keep progress and analytics in DIR", "--data-dir needs a folder",
     setText<&Options::dataDir>},
    {"--seed", "N", "seed of the random numbers (default 1)", "--seed needs a whole number",
     [](Options& o, const std::string& v) { return parseNumber(v, o.seed); }},
    {"--frame-time", "SECONDS", "headless fixed frame time (default 1/60)",
     "--frame-time needs seconds above 0, at most 1",
     [](Options& o, const std::string& v) {
         return parseNumber(v, o.frameTime) && std::isfinite(o.frameTime) && o.frameTime > 0 &&
                o.frameTime <= 1;
     }},
    {"--frames", "N", "stop after N frames (with --exec: run them first)",
     "--frames needs a whole number, 0 or more",
     [](Options& o, const std::string& v) { return parseNumber(v, o.frames) && o.frames >= 0; }},
    {"--exec", "FILE|-", "run a console script headless (- for standard input)",
     "--exec needs a file or -", setText<&Options::exec>},
    {"--fullscreen", "", "fullscreen window", "", setSwitch<&Options::fullscreen>},
    {"--size", "WxH", "window size (default 1280x720)",
     "--size needs WIDTHxHEIGHT, at least 320x240",
     [](Options& o, const std::string& v) { return parseSize(v, o.width, o.height); }},
    {"--screenshot", "FILE",
     "render --frames N frames, then write a PNG (after the\n--exec script, if any)",
     "--screenshot needs a file", setText<&Options::screenshot>},
    {"--touch", "", "on-screen touch controls", "", setSwitch<&Options::touch>},
    {"--quality", "low|medium|high", "the world's look (default: picked on the first run)",
     "--quality takes low, medium or high",
     [](Options& o, const std::string& v) {
         o.quality = v;
         return v == "low" || v == "medium" || v == "high";
     }},
    {"--no-analytics", "", "do not record analytics events", "", setSwitch<&Options::noAnalytics>},
    {"--autoplay", "story|survival|levels|warzone|waves",
     "let the bot play that mode\n(levels: the first three)",
     "--autoplay takes: story, survival, levels, warzone or waves",
     [](Options& o, const std::string& v) {
         o.autoplay = v;
         return knownAutoplay(v);
     }},
    {"--seconds", "N", "survival autoplay: stop after N s of game time",
     "--seconds needs seconds above 0",
     [](Options& o, const std::string& v) {
         // from_chars reads "inf" as a number and inf > 0 holds, so isfinite is what refuses it
         // here.
         return parseNumber(v, o.seconds) && std::isfinite(o.seconds) && o.seconds > 0;
     }},
    {"--enemies", "human|zombie", "enemies the bot chooses", "--enemies takes human or zombie",
     [](Options& o, const std::string& v) {
         o.enemies = v;
         return v == "human" || v == "zombie";
     }},
    {"--record", "FILE", "record the run (input, console lines, state digests)",
     "--record needs a file", setText<&Options::record>},
    {"--replay", "FILE", "play a recording back and check it frame for frame",
     "--replay needs a file", setText<&Options::replay>},
};

// Where the meaning starts in --help; at least two spaces always part it from the option.
constexpr std::size_t kUsageColumn = 26;

// Names match whole, so "--seed=5" is unknown; "-h" is the one short form. The pointer is into the
// static table and stays valid.
const Option* findOption(std::string_view name) {
    if (name == "-h") name = "--help";
    for (const Option& option : kOptions) {
        if (option.name == name) return &option;
    }
    return nullptr;
}

// "  --seed N" is 10 characters and is padded to column 26. "  --quality low|medium|high" is 27,
// so its meaning starts at 29, after two spaces; lines after a '\n' still start at 26.
void appendUsageLine(std::string& out, const Option& option) {
    std::string head(2, ' ');
    head.append(option.name);
    if (!option.value.empty()) head.append(1, ' ').append(option.value);
    head.resize(std::max(head.size() + 2, kUsageColumn), ' ');
    out += head;
    for (char c : option.meaning) {
        out += c;
        if (c == '\n') out.append(kUsageColumn, ' ');
    }
    out += '\n';
}

}  // namespace

std::string usage() {
    std::string out = "usage: siegeline [options]\n";
    for (const Option& option : kOptions)
        appendUsageLine(out, option);
    return out;
}

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    // The result goes back with the options set so far, so a caller must look at `error` before it
    // uses them.
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Option* option = findOption(args[i]);
        if (!option) return fail("unknown option " + args[i]);
        if (option->value.empty()) {
            option->set(o, {});
            continue;
        }
        // The order matters: `++i` takes the value only after it is known to exist and not to be
        // an option. For {"--seed", "5"} i goes from 0 to 1 here and the loop moves on to 2. When
        // an option is repeated, the later value stands.
        if (i + 1 >= args.size() || isOptionName(args[i + 1]) || !option->set(o, args[++i]))
            return fail(std::string(option->error));
    }
    // A replay brings its own input, lines and seed.
    if (!o.replay.empty() && (!o.record.empty() || !o.exec.empty() || !o.autoplay.empty()))
        return fail("--replay plays a recording alone: not with --record, --exec or --autoplay");
    // A screenshot needs the window. With a script, the script sets the scene up first.
    if (!o.screenshot.empty() && o.headless)
        return fail("--screenshot needs a window: not with --headless");
    return result;
}

}  // namespace sl::app
