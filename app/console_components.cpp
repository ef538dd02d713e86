// components, find, call: the components on the scene's objects and the handlers they offer.
#include <cstdint>
#include <functional>

#include "app/console.h"
#include "app/console_commands.h"
#include "content/handlers.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"

namespace sl::app {
namespace {

constexpr const char* kCall = "call PATH CLASS.HANDLER [ARG]";

// The class as its own code names it, without the namespace: "WeaponSwitch", "Button".
std::string shortName(const Component& component) {
    return component.typeName();
}

bool carries(const SceneObject& object, std::string_view className,
             const HandlerTable::Class* known) {
    if (known) return HandlerTable::componentOf(object, *known) != nullptr;
    for (const auto& component : object.components()) {
        if (shortName(*component) == className) return true;
    }
    return false;
}

void visit(SceneObject& object, const std::function<void(SceneObject&)>& f) {
    f(object);
    for (std::size_t i = 0; i < object.childCount(); ++i)
        visit(object.child(i), f);
}

Reply components(Console& console, const CommandArgs& args) {
    args.expect(1, SIZE_MAX);
    std::vector<std::string> lines;
    for (const auto& component : objectAt(console, args.restFrom(0)).components())
        lines.push_back(shortName(*component));
    return Reply(std::move(lines));
}

// Every object, shown or hidden, in scene order. A class the table does not know is still
// found by its name on the scene's components (the kit's, the widgets'); a name that is
// neither is an error, so a typo does not pass for "none here".
Reply find(Console& console, const CommandArgs& args) {
    args.expect(1, 1);
    const std::string_view className = args[0];
    const HandlerTable::Class* known = content::handlers().find(className);
    std::vector<std::string> lines;
    for (SceneObject* root : console.engine().roots()) {
        visit(*root, [&](SceneObject& o) {
            if (carries(o, className, known)) lines.push_back(o.path());
        });
    }
    if (!known && lines.empty())
        throw ConsoleError("unknown class \"" + std::string(className) + "\" (try help call)");
    return Reply(std::move(lines));
}

bool parseBool(std::string_view word) {
    if (word == "true" || word == "1") return true;
    if (word == "false" || word == "0") return false;
    throw ConsoleError("ARG must be true or false, not \"" + std::string(word) + "\"");
}

HandlerArg parseArg(Console& console, const CommandArgs& args, std::size_t first,
                    const HandlerTable::Handler& handler) {
    const std::size_t given = args.count() - first;
    const std::string_view rest = args.restFrom(first);
    const std::string wanted(argKindName(handler.arg));
    if (handler.arg == HandlerArgKind::None) {
        if (given > 0) throw ConsoleError(handler.name + " takes no argument");
        return {};
    }
    if (given == 0) throw ConsoleError(handler.signature() + " needs an argument");
    const bool oneWord = handler.arg == HandlerArgKind::Int ||
                         handler.arg == HandlerArgKind::Bool ||
                         handler.arg == HandlerArgKind::Float;
    if (oneWord && given > 1) throw ConsoleError(handler.signature() + " takes one " + wanted);
    switch (handler.arg) {
        case HandlerArgKind::Int:
            return parseInt(rest, "ARG");
        case HandlerArgKind::Bool:
            return parseBool(rest);
        case HandlerArgKind::Float:
            return parseFloat(rest, "ARG");
        case HandlerArgKind::String:
            return std::string(rest);
        case HandlerArgKind::Object:
            return Ref<SceneObject>(&objectAt(console, rest));
        case HandlerArgKind::None:
            break;
    }
    return {};
}

// The word that names CLASS.HANDLER: the first after the path whose part before the dot is a
// class of the table. Words before it are the path (which may hold blanks).
std::size_t handlerWord(const CommandArgs& args, const HandlerTable& table) {
    std::string_view firstDotted;
    for (std::size_t i = 1; i < args.count(); ++i) {
        const std::string_view word = args[i];
        const std::size_t dot = word.find('.');
        if (dot == std::string_view::npos) continue;
        if (table.find(word.substr(0, dot))) return i;
        if (firstDotted.empty()) firstDotted = word;
    }
    if (!firstDotted.empty()) {
        throw ConsoleError("unknown class \"" +
                           std::string(firstDotted.substr(0, firstDotted.find('.'))) +
                           "\" (try help call)");
    }
    args.badUsage("missing CLASS.HANDLER");
}

// A button bound to the handler would run it the same way: through the binding guard, with
// the one argument of the handler's kind.
Reply call(Console& console, const CommandArgs& args) {
    args.expect(2, SIZE_MAX);
    const HandlerTable& table = content::handlers();
    const std::size_t at = handlerWord(args, table);
    const std::string_view word = args[at];
    const std::size_t dot = word.find('.');
    const HandlerTable::Class& c = *table.find(word.substr(0, dot));
    const std::string_view name = word.substr(dot + 1);
    const HandlerTable::Handler* handler = c.find(name);
    if (!handler) {
        throw ConsoleError(c.name + " has no handler \"" + std::string(name) +
                           "\" (try help call)");
    }
    SceneObject& object = objectAt(console, args.between(0, at));
    Component* component = HandlerTable::componentOf(object, c);
    if (!component) throw ConsoleError(object.path() + " has no " + c.name);
    const HandlerArg arg = parseArg(console, args, at + 1, *handler);
    std::string error;
    if (!callHandler(*component, *handler, arg, &error)) throw ConsoleError(error);
    return kOk;
}

std::vector<std::string> handlerList() {
    std::vector<std::string> lines;
    for (const HandlerTable::Class& c : content::handlers().classes()) {
        std::string line = c.name + ":";
        for (const HandlerTable::Handler& h : c.handlers)
            line.append(1, ' ').append(h.signature());
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

void addComponentCommands(Console& console) {
    console.add({"components",
                 {{"components PATH", "one line per component on PATH: its class"}},
                 components});
    console.add({"find",
                 {{"find CLASS", "the path of every object carrying CLASS, shown or hidden"}},
                 find});
    console.add({"call", {{kCall, "runs the handler as a button bound to it would: ok"}}, call});
    console.addDetails("call", handlerList);
}

}  // namespace sl::app
