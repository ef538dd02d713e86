// store get | set | has | keys | save: the progress store as the game reads it.
#include <optional>

#include "app/console.h"
#include "app/console_commands.h"
#include "platform/store/store.h"

namespace sl::app {
namespace {

constexpr const char* kGet = "store get KEY [int|float|string]";
constexpr const char* kSet = "store set KEY int|float|string VALUE";
constexpr const char* kHas = "store has KEY";
constexpr const char* kKeys = "store keys";
constexpr const char* kSave = "store save";

// Words are compared with typeName(), so the types that "store keys" prints can be typed back.
// Nothing is returned after badUsage(), so that call must not return.
Store::Type parseType(std::string_view word, const CommandArgs& args, std::string_view usage) {
    for (Store::Type t : {Store::Type::Int, Store::Type::Float, Store::Type::String}) {
        if (word == typeName(t)) return t;
    }
    args.badUsage("unknown type \"" + std::string(word) + "\"", usage);
}

// Strings go through oneLine() because "store keys" gives each entry one line; a stored line break
// would otherwise split it in two.
std::string format(const Store::Value& value) {
    if (auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&value)) return formatNumber(*f);
    return oneLine(std::get<std::string>(value));
}

// The search runs over the entries because they carry the type along with the value; an absent key
// gives nullopt before they are fetched.
std::optional<Store::Entry> entry(std::string_view key) {
    if (!Store::current().hasKey(key)) return std::nullopt;
    for (Store::Entry& e : Store::current().entries()) {
        if (e.key == key) return std::move(e);
    }
    return std::nullopt;
}

// Without a type: the stored value, whatever its type. With one: what that reader gives
// the game (its default when the key is absent); a key of another type is an error, since
// the game's reader would silently get its default.
Reply get(const CommandArgs& args) {
    args.expect(2, 3, kGet);
    std::string_view key = args[1];
    // The entry is fetched even when a type is given, because the mismatch check below needs the
    // stored type.
    std::optional<Store::Entry> e = entry(key);
    if (args.count() == 2) {
        if (!e)
            throw ConsoleError("no key " + std::string(key) + " (give a type to read its default)");
        return format(e->value);
    }
    Store::Type type = parseType(args[2], args, kGet);
    // An absent key passes this check and reaches the reader, which supplies its default. A key
    // holding int 3 and asked for as a float stops here with "holds int 3, not float".
    if (e && e->type() != type) {
        throw ConsoleError(std::string(key) + " holds " + typeName(e->type()) + " " +
                           format(e->value) + ", not " + typeName(type));
    }
    Store& store = Store::current();
    switch (type) {
        case Store::Type::Int:
            return std::to_string(store.getInt(key));
        case Store::Type::Float:
            return formatNumber(store.getFloat(key));
        case Store::Type::String:
            return oneLine(store.getString(key));
    }
    // parseType() returns one of the three types handled above, so this line only completes the
    // function for the compiler.
    return "";
}

// A string value is the rest of the line, inner blanks kept.
Reply set(const CommandArgs& args) {
    // Four words are the minimum: "set", KEY, the type and VALUE. The upper limit has to wait
    // until the type is known, since a string may run over many words.
    if (args.count() < 4) args.badUsage("missing arguments", kSet);
    std::string_view key = args[1];
    Store::Type type = parseType(args[2], args, kSet);
    Store& store = Store::current();
    if (type == Store::Type::String) {
        // Skipping "set", KEY and the type leaves the value, so "store set Name string a  b"
        // stores "a  b" with both blanks.
        store.setString(key, args.restFrom(3));
        return kOk;
    }
    // A number is exactly one word. It is parsed before the setter is called, so a malformed VALUE
    // throws and leaves the key as it was.
    args.expect(4, 4, kSet);
    if (type == Store::Type::Int) {
        store.setInt(key, parseInt(args[3], "VALUE"));
    } else {
        store.setFloat(key, parseFloat(args[3], "VALUE"));
    }
    return kOk;
}

Reply has(const CommandArgs& args) {
    args.expect(2, 2, kHas);
    return Store::current().hasKey(args[1]) ? "1" : "0";
}

Reply keys(const CommandArgs& args) {
    args.expect(1, 1, kKeys);
    std::vector<std::string> lines;
    for (const Store::Entry& e : Store::current().entries())
        lines.push_back(e.key + " " + typeName(e.type()) + " " + format(e.value));
    return Reply(std::move(lines));
}

Reply save(const CommandArgs& args) {
    args.expect(1, 1, kSave);
    // A failed write becomes an error answer, which also makes a script run by runHeadless() end
    // with exit code 1.
    if (!Store::current().save()) throw ConsoleError("the store could not be written (see log)");
    return kOk;
}

// The subcommand word stays in args, so each handler counts it: "has KEY" is two words and KEY is
// args[1].
Reply store(Console&, const CommandArgs& args) {
    if (args.count() == 0) args.badUsage("missing get|set|has|keys|save");
    std::string_view what = args[0];
    if (what == "get") return get(args);
    if (what == "set") return set(args);
    if (what == "has") return has(args);
    if (what == "keys") return keys(args);
    if (what == "save") return save(args);
    args.badUsage("unknown store command \"" + std::string(what) + "\"",
                  "store get|set|has|keys|save");
}

}  // namespace

// These words serve both as input, through parseType(), and as output in answers and error
// messages, so changing one changes the command syntax as well.
const char* typeName(Store::Type type) {
    switch (type) {
        case Store::Type::Int:
            return "int";
        case Store::Type::Float:
            return "float";
        case Store::Type::String:
            return "string";
    }
    return "?";
}

void addStoreCommands(Console& console) {
    console.add({"store",
                 {{kGet, "the value; with a type, that reader's value (absent: its default)"},
                  {kSet, "ok; a string VALUE is the rest of the line"},
                  {kHas, "1 or 0"},
                  {kKeys, "one line per key, sorted: KEY TYPE VALUE (\"Kills int 3\")"},
                  {kSave, "writes the changes now: ok"}},
                 store});
}

}  // namespace sl::app
