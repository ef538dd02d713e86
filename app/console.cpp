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

ScriptResult runScript(Console& console, std::istream& in, std::ostream& out) {
    ScriptResult result;
    std::string line;
    while (!console.interrupted() && std::getline(in, line)) {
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
