#include "app/console.h"

#include <exception>
#include <istream>
#include <ostream>

#include "app/console_commands.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"

namespace sl::app {

void CommandArgs::expect(std::size_t min, std::size_t max, std::string_view usage) const {
    if (count() < min) badUsage("missing arguments", usage);
    if (count() > max) badUsage("unexpected \"" + std::string((*this)[max]) + "\"", usage);
}

void CommandArgs::badUsage(std::string_view reason, std::string_view usage) const {
    throw ConsoleError(std::string(reason) +
                       " (usage: " + std::string(usage.empty() ? usage_ : usage) + ")");
}

Console::Console(Engine& engine, Host host) : engine_(engine), host_(std::move(host)) {
    addHelpCommand(*this);
    addStoreCommands(*this);
    addSceneCommands(*this);
    addWidgetCommands(*this);
    addFrameCommands(*this);
    addKitCommands(*this);
    addComponentCommands(*this);
    addMiscCommands(*this);
}

void Console::add(Command command) {
    commands_.push_back(std::move(command));
}

void Console::addDetails(std::string name, std::function<std::vector<std::string>()> details) {
    details_.emplace_back(std::move(name), std::move(details));
}

std::vector<std::string> Console::details(std::string_view name) const {
    for (const auto& [command, lines] : details_) {
        if (command == name) return lines();
    }
    return {};
}

std::string Command::usage() const {
    std::string out;
    for (const Form& form : forms)
        out += (out.empty() ? "" : " | ") + form.syntax;
    return out;
}

const Command* Console::find(std::string_view name) const {
    for (const Command& c : commands_) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

std::string Console::Answer::text() const {
    std::string out;
    for (const std::string& line : lines) {
        if (&line != &lines.front()) out += '\n';
        out += line;
    }
    return out;
}

namespace {

Console::Answer failure(const std::string& reason) {
    return {{"error: " + reason}, true};
}

}  // namespace

Console::Answer Console::run(std::string_view text) {
    Answer answer = runLine(text);
    if (observer_ && !answer.blank) observer_(text, answer);
    return answer;
}

Console::Answer Console::runLine(std::string_view text) {
    // The commands' store, input and time shorthands reach this console's engine.
    Engine::CurrentScope scope(engine_);
    Answer answer = answerLine(text);
    for (std::string& line : answer.lines)
        line = oneLine(line);
    return answer;
}

Console::Answer Console::answerLine(std::string_view text) {
    CommandLine line(text);
    if (line.empty()) return {{}, false, true};
    const Command* command = find(line.word(0));
    if (!command)
        return failure("unknown command \"" + std::string(line.word(0)) + "\" (try help)");
    try {
        CommandArgs args(line, command->usage());
        return {command->run(*this, args).lines};
    } catch (const std::exception& e) {
        // A game error inside a command (a missing reference in a click listener) ends only
        // this line.
        return failure(e.what());
    } catch (...) {
        return failure("unknown failure");
    }
}

bool Console::interrupted() const {
    return Application::quitRequested() || (host_.stopRequested && host_.stopRequested());
}

std::int64_t Console::runFrames(std::int64_t count) {
    if (!host_.runsFrames) return count;
    std::int64_t ran = 0;
    for (; ran < count && !interrupted(); ++ran) {
        engine_.frame(host_.frameTime);
        if (host_.afterFrame) host_.afterFrame();
    }
    return ran;
}

namespace {

enum class LineRead { Line, TooLong, End };

// One line of at most kMaxLineBytes into `line`. A longer one is read on to its end and
// dropped, so an endless line (a pipe that never sends a newline) costs no memory.
LineRead readLine(Console& console, std::istream& in, std::string& line) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (!in.good() || !buffer) return LineRead::End;
    bool tooLong = false;
    std::size_t skipped = 0;
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            if (tooLong) return LineRead::TooLong;
            return line.empty() ? LineRead::End : LineRead::Line;
        }
        if (c == '\n') return tooLong ? LineRead::TooLong : LineRead::Line;
        if (tooLong) {
            if (++skipped % kMaxLineBytes == 0 && console.interrupted()) return LineRead::End;
        } else if (line.size() == kMaxLineBytes) {
            tooLong = true;
            line.clear();
            line.shrink_to_fit();
        } else {
            line += static_cast<char>(c);
        }
    }
}

}  // namespace

ScriptResult runScript(Console& console, std::istream& in, std::ostream& out) {
    ScriptResult result;
    std::string line;
    int number = 0;
    for (;;) {
        if (console.interrupted()) break;
        const LineRead read = readLine(console, in, line);
        if (read == LineRead::End) break;
        ++number;
        if (read == LineRead::TooLong) {
            ++result.commands;
            ++result.errors;
            out << "error: line " << number << " is longer than " << kMaxLineBytes
                << " bytes; skipped\n";
            out.flush();
            continue;
        }
        Console::Answer answer = console.run(line);
        if (answer.blank) continue;
        ++result.commands;
        if (answer.error) ++result.errors;
        for (const std::string& text : answer.lines)
            out << text << '\n';
        out.flush();
    }
    return result;
}

}  // namespace sl::app
