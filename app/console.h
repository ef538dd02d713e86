#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/console_line.h"

namespace sl {
class Engine;
}

namespace sl::app {

class Console;

// The words of one command as its handler sees them, with the command's usage for errors.
class CommandArgs {
public:
    CommandArgs(const CommandLine& line, std::string usage)
        : line_(line), usage_(std::move(usage)) {}

    // Words after the command name.
    std::size_t count() const { return line_.size() - 1; }
    std::string_view operator[](std::size_t index) const { return line_.word(index + 1); }
    // The words from `index` to the end of the line, inner blanks kept (paths, texts).
    std::string_view restFrom(std::size_t index) const { return line_.restFrom(index + 1); }
    // The words from `index` up to the last one (a path before a trailing value).
    std::string_view beforeLast(std::size_t index) const {
        return line_.between(index + 1, line_.size() - 1);
    }
    // The words from `first` up to, not including, `last`, inner blanks kept.
    std::string_view between(std::size_t first, std::size_t last) const {
        return line_.between(first + 1, last + 1);
    }
    // Throws a ConsoleError naming the usage unless there are `min` to `max` words.
    void expect(std::size_t min, std::size_t max, std::string_view usage = {}) const;
    [[noreturn]] void badUsage(std::string_view reason, std::string_view usage = {}) const;

private:
    const CommandLine& line_;
    std::string usage_;
};

// What a command answers: one line, or one line per item for the listings (maybe none).
struct Reply {
    Reply(std::string line) : lines{std::move(line)} {}
    Reply(const char* line) : lines{line} {}
    explicit Reply(std::vector<std::string> items) : lines(std::move(items)) {}
    std::vector<std::string> lines;
};

struct Command {
    struct Form {
        std::string syntax;  // "store get KEY [int|float|string]"
        std::string about;   // what it answers, for `help`
    };
    std::string name;
    std::vector<Form> forms;
    std::function<Reply(Console&, const CommandArgs&)> run;
    // Every form, joined by " | ".
    std::string usage() const;
};

// What the console needs from whoever runs the frames.
struct ConsoleHost {
    float frameTime = 1.0f / 60.0f;       // the frame length `step` and `wait` run with
    std::function<void()> afterFrame;     // after every frame the console runs (store save)
    std::function<bool()> stopRequested;  // an interrupt: `step` and `wait` stop early
    bool runsFrames = true;  // false: `step` and `wait` run none (a replay brings its frames)
};

// The game's text console: one registry of commands that the window's overlay and headless
// scripts share. Every line gives one answer (the listings give a line per item) or one line
// starting with "error: "; a bad line never stops the game. The commands and the form of
// each answer are what `help` lists; they are kept stable for the scripts that rely on them.
class Console {
public:
    using Host = ConsoleHost;

    struct Answer {
        std::vector<std::string> lines;  // one "error: ..." line for an error
        bool error = false;
        bool blank = false;  // nothing to run on the line (blank or comment)
        // The lines joined by '\n'.
        std::string text() const;
    };

    explicit Console(Engine& engine, Host host = {});

    Answer run(std::string_view line);
    // Sees every line that ran (not the blank ones) with its answer: a recording of the run.
    void setLineObserver(std::function<void(std::string_view line, const Answer&)> observer) {
        observer_ = std::move(observer);
    }
    // The overlay's entry point: the answer's text.
    std::string operator()(const std::string& line) { return run(line).text(); }

    void add(Command command);
    // More lines that `help NAME` prints after the command's forms (call's handlers).
    void addDetails(std::string name, std::function<std::vector<std::string>()> details);
    std::vector<std::string> details(std::string_view name) const;
    const std::vector<Command>& commands() const { return commands_; }
    const Command* find(std::string_view name) const;

    Engine& engine() const { return engine_; }
    const Host& host() const { return host_; }
    // Runs up to `count` frames, fewer when the game quits or the host is interrupted;
    // returns how many ran.
    std::int64_t runFrames(std::int64_t count);
    bool interrupted() const;

private:
    Answer answerLine(std::string_view line);

    Engine& engine_;
    Answer runLine(std::string_view line);

    Host host_;
    std::function<void(std::string_view, const Answer&)> observer_;
    std::vector<Command> commands_;
    std::vector<std::pair<std::string, std::function<std::vector<std::string>()>>> details_;
};

struct ScriptResult {
    int commands = 0;
    int errors = 0;
};

// The longest console line a script may send; a longer one is refused with an error.
inline constexpr std::size_t kMaxLineBytes = 64 * 1024;

// Runs console lines from `in` one by one as they arrive, writing each answer to `out` and
// flushing it, so another program can drive the game line by line through a pipe. Ends at
// the end of input, on `quit`, when the game quits or when the host is interrupted. A line
// longer than kMaxLineBytes is an error and is skipped up to its end; the lines after it run.
ScriptResult runScript(Console& console, std::istream& in, std::ostream& out);

}  // namespace sl::app
