// help, step, wait, time, log, web, echo, quit.
#include <algorithm>
#include <cmath>
#include <limits>

#include "app/console.h"
#include "app/console_commands.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/media/web.h"

namespace sl::app {
namespace {

// Descriptions line up at this column only for a syntax of up to 36 characters, because helpLine
// puts at least two blanks between the two parts.
constexpr std::size_t kHelpColumn = 38;

// Each element becomes one line of the answer. Neighbouring literals without a comma between them
// join into a single note, so a comma marks where a note ends.
const char* const kNotes[] = {
    "PATH: object names from the scene root (\"/Canvas/HUD/NPCLeft\"); the first match in "
    "child order wins; it may contain blanks.",
    "A '#' at the start of a line or after a blank starts a comment.",
    "Numbers print with up to 7 significant digits (\"0.5\", \"12.5\").",
    "The listings (help, store keys, tree, enemies, components, find, log, web) may answer with "
    "no line: a program reading a pipe can send \"echo END\" after one and read up to END.",
};

std::string helpLine(const Command::Form& form) {
    std::string line = form.syntax;
    // Pads with blanks and never cuts: "step [N]" has 8 characters and grows to 38, while a syntax
    // of 40 would grow to 42 and push its description two columns further right.
    line.resize(std::max(line.size() + 2, kHelpColumn), ' ');
    return line + form.about;
}

Reply help(Console& console, const CommandArgs& args) {
    args.expect(0, 1);
    std::vector<const Command*> shown;
    if (args.count() == 1) {
        const Command* c = console.find(args[0]);
        if (!c) throw ConsoleError("no command \"" + std::string(args[0]) + "\"");
        shown.push_back(c);
    } else {
        // Taking each command by reference matters, since the stored addresses must point into the
        // console's registry and not at a loop copy. They hold as long as no command is added
        // while the answer is built.
        for (const Command& c : console.commands())
            shown.push_back(&c);
    }
    std::vector<std::string> lines;
    for (const Command* c : shown) {
        for (const Command::Form& form : c->forms)
            lines.push_back(helpLine(form));
    }
    if (args.count() == 0) lines.insert(lines.end(), std::begin(kNotes), std::end(kNotes));
    // Here shown has exactly one entry, as an unknown name has thrown by now. The details come
    // back as a fresh vector, so moving its strings out leaves the registry untouched.
    if (args.count() == 1) {
        for (std::string& line : console.details(shown.front()->name))
            lines.push_back(std::move(line));
    }
    return Reply(std::move(lines));
}

// The number of frames that really ran is dropped, so the answer is ok even when runFrames stops
// early.
Reply step(Console& console, const CommandArgs& args) {
    args.expect(0, 1);
    std::int32_t frames = args.count() == 1 ? parseInt(args[0], "N") : 1;
    if (frames < 1) throw ConsoleError("N must be 1 or more, not " + std::to_string(frames));
    console.runFrames(frames);
    return kOk;
}

Reply wait(Console& console, const CommandArgs& args) {
    args.expect(1, 1);
    float seconds = parseFloat(args[0], "SECONDS");
    if (seconds < 0) throw ConsoleError("SECONDS must be 0 or more");
    // Frames of the host's fixed length, until that much unscaled time has passed; no more
    // than `step` could run.
    const double frameTime = console.host().frameTime;
    // Rounds up to whole frames, with a small allowance for float error. With a frame time of 0.1
    // and 0.3 seconds the quotient comes out just above 3, and a plain ceil would run a fourth
    // frame. Zero seconds gives zero frames.
    const double frames = std::ceil(seconds / frameTime - 1e-6);
    // This must come before the cast to an integer below, as converting a double that is out of
    // the integer's range is undefined behaviour.
    if (frames > std::numeric_limits<std::int32_t>::max()) {
        throw ConsoleError("SECONDS must be at most " +
                           formatNumber(std::numeric_limits<std::int32_t>::max() * frameTime));
    }
    console.runFrames(static_cast<std::int64_t>(frames));
    return kOk;
}

Reply time(Console& console, const CommandArgs& args) {
    args.expect(0, 0);
    const Clock& clock = console.engine().clock();
    return formatNumber(clock.time) + " " + formatNumber(clock.timeScale);
}

Reply log(Console&, const CommandArgs& args) {
    args.expect(0, 1);
    std::int32_t count = args.count() == 1 ? parseInt(args[0], "N") : 10;
    // Also protects the cast to std::size_t below, where a negative count would turn into a huge
    // one.
    if (count < 1) throw ConsoleError("N must be 1 or more, not " + std::to_string(count));
    std::vector<std::string> lines;
    // Passing the text through oneLine keeps one log entry on one answer line, even if the entry
    // holds line breaks.
    for (const LogLine& line : Log::recent(static_cast<std::size_t>(count)))
        lines.push_back(std::string(logLevelName(line.level)) + ": " + oneLine(line.text));
    return Reply(std::move(lines));
}

Reply web(Console&, const CommandArgs& args) {
    args.expect(0, 0);
    return Reply(Web::opened());
}

// There is no check of the word count: without any words restFrom gives an empty view, and the
// answer is one empty line. Blanks between the words are kept as typed.
Reply echo(Console&, const CommandArgs& args) {
    return std::string(args.restFrom(0));
}

// Without a word it reads the setting and with one it changes it. As expect lets at most one word
// through, restFrom(0) is that single word.
Reply fps(Console&, const CommandArgs& args) {
    args.expect(0, 1);
    if (args.count() == 0) return std::string(Application::fpsReadout() ? "on" : "off");
    const std::string_view what = args.restFrom(0);
    if (what != "on" && what != "off") throw ConsoleError("fps takes on or off");
    Application::setFpsReadout(what == "on");
    return kOk;
}

Reply quit(Console&, const CommandArgs& args) {
    args.expect(0, 0);
    Application::quit(0);
    return kOk;
}

}  // namespace

// Returns a reference so that the commands taking a PATH need no null check of their own. The
// scene keeps the object, so the reference must not be held beyond the object's life.
SceneObject& objectAt(const Console& console, std::string_view path) {
    if (path.empty()) throw ConsoleError("missing PATH");
    SceneObject* o = console.engine().find(path);
    if (!o) throw ConsoleError("no object at " + std::string(path));
    return *o;
}

void addHelpCommand(Console& console) {
    console.add({"help", {{"help [COMMAND]", "this list, or the forms of one command"}}, help});
}

void addFrameCommands(Console& console) {
    console.add({"step", {{"step [N]", "runs N frames (default 1): ok"}}, step});
    console.add({"wait", {{"wait SECONDS", "runs frames for SECONDS of unscaled time: ok"}}, wait});
    console.add({"time", {{"time", "scaled time and time scale: \"12.5 1\""}}, time});
}

void addMiscCommands(Console& console) {
    console.add({"log",
                 {{"log [N]", "the last N lines of the game's log (default 10): LEVEL: TEXT"}},
                 log});
    console.add({"web",
                 {{"web", "the web addresses opened so far (headless they are only recorded)"}},
                 web});
    console.add({"echo", {{"echo TEXT", "TEXT"}}, echo});
    // Both forms share one handler, which tells them apart by the number of words; help prints a
    // line for each.
    console.add({"fps",
                 {{"fps", "whether the frame-rate readout shows (F3 in the window): on|off"},
                  {"fps on|off", "shows or hides it: ok"}},
                 fps});
    console.add({"quit", {{"quit", "ends the game: ok"}}, quit});
}

}  // namespace sl::app
