/*
 * Writes a run as JSON lines and reads it back. RecordingWriter puts the header down in open(),
 * then events, digests and inputs as the frames go by, and the frame count in end(). readRecording
 * gives the first line to readHeader and the later ones to take() until the end record, and
 * returns either a complete Recording or an error. inputRecord and inputFromRecord are two halves
 * of one format: what the first leaves out as a default, the second puts back, so they must change
 * together.
 */
#include "app/recording.h"

#include <string_view>

#include "app/console_commands.h"
#include "platform/core/application.h"

namespace sl::app {
namespace {

using json = nlohmann::json;

// Every input action is recorded: a new one must join these tables, or replays of frames that
// use it go another way.
// (Two pairs, fourteen flags, the slot and the weapon key take 40 bytes.)
static_assert(sizeof(InputActions) == 40,
              "a new input action: record it in kFlags or with the other fields");

// The name is the JSON key on both sides. Reading ignores keys it does not know, so a flag renamed
// here comes back false from recordings made before, with no error.
struct Flag {
    const char* name;
    bool InputActions::*field;
};
constexpr Flag kFlags[] = {
    {"fire", &InputActions::fire},
    {"aim", &InputActions::aim},
    {"run", &InputActions::run},
    {"jump", &InputActions::jump},
    {"reload", &InputActions::reload},
    {"crouch", &InputActions::crouch},
    {"prone", &InputActions::prone},
    {"leanLeft", &InputActions::leanLeft},
    {"leanRight", &InputActions::leanRight},
    {"nextWeapon", &InputActions::nextWeapon},
    {"previousWeapon", &InputActions::previousWeapon},
    {"grenade", &InputActions::grenade},
    {"use", &InputActions::use},
    {"pause", &InputActions::pause},
};

// Only pairs whose default is zero belong here; `screen` starts at 1280x720 and is handled apart.
struct Pair {
    const char* name;
    Vec2 FrameInput::*field;
};
constexpr Pair kPairs[] = {
    {"drag", &FrameInput::drag},
    {"pointer", &FrameInput::pointer},
};

// Indexed by the value of WidgetInput::PointerKind: event() casts the kind to an index and
// pointerFrom casts the index back, so the order must follow that enum.
constexpr const char* kPointerKinds[] = {"down", "move", "up", "cancel"};

// A finite float is printed with enough digits to come back as the same float, so a replay gets
// exactly the recorded input.
json pair(Vec2 v) {
    return json::array({v.x, v.y});
}

Vec2 pairFrom(const json& j) {
    return {j.at(0).get<float>(), j.at(1).get<float>()};
}

// Both parts must be exactly zero for a pair to be left out; {0.001, 0} is still written.
bool zero(Vec2 v) {
    return v.x == 0 && v.y == 0;
}

// A row is [key, type, value], as open() writes it, such as ["a", "int", 5]. The type name decides
// which kind of value the entry holds, since a JSON number alone does not say whether it was an
// int or a float.
Store::Entry entryFrom(const json& row) {
    Store::Entry e;
    e.key = row.at(0).get<std::string>();
    const std::string type = row.at(1).get<std::string>();
    if (type == "int") {
        e.value = row.at(2).get<std::int32_t>();
    } else if (type == "float") {
        e.value = row.at(2).get<float>();
    } else if (type == "string") {
        e.value = row.at(2).get<std::string>();
    } else {
        throw std::runtime_error("a stored value of type \"" + type + "\"");
    }
    return e;
}

RecordedEvent pointerFrom(const json& r) {
    RecordedEvent e;
    e.kind = RecordedEvent::Kind::Pointer;
    const std::string kind = r.at("pointer").get<std::string>();
    int index = 0;
    // The bound is tested first, so the table is not read past its end; index 4 means no name
    // matched.
    while (index < 4 && kind != kPointerKinds[index])
        ++index;
    if (index == 4) throw std::runtime_error("a pointer report \"" + kind + "\"");
    e.pointer.kind = static_cast<WidgetInput::PointerKind>(index);
    e.pointer.pointerId = r.at("id").get<int>();
    e.pointer.position = pairFrom(r.at("at"));
    e.pointer.screen = pairFrom(r.at("screen"));
    return e;
}

// One record into the recording; throws with the reason when it does not fit there.
void take(Recording& rec, const json& r) {
    // A record must carry the number of inputs read so far. After the inputs of frames 0 and 1 the
    // size is 2, so the events, digest and input of frame 2 all need f = 2, and that input then
    // raises it to 3. A lost or doubled input line therefore shows at the next record that carries
    // an f.
    const std::int64_t frames = static_cast<std::int64_t>(rec.frames.size());
    const std::int64_t f = r.at("f").get<std::int64_t>();
    if (f != frames) {
        throw std::runtime_error("a record of frame " + std::to_string(f) + " where frame " +
                                 std::to_string(frames) + " was due");
    }
    if (r.contains("dt")) {
        // Each input opens an empty event list for the frame after it. With the one readHeader
        // adds, `before` stays one longer than `frames`, so back() below has a list to return even
        // before frame 0.
        rec.frames.push_back(inputFromRecord(r));
        rec.before.emplace_back();
    } else if (r.contains("digest")) {
        rec.digests[f] = r.at("digest");
    } else if (r.contains("line")) {
        RecordedEvent e;
        e.line = r.at("line").get<std::string>();
        e.answer = r.at("answer").get<std::vector<std::string>>();
        rec.before.back().push_back(std::move(e));
    } else if (r.contains("pointer")) {
        rec.before.back().push_back(pointerFrom(r));
    } else {
        throw std::runtime_error("a record of no known kind");
    }
}

// The format is checked before the fields that depend on it, so a file of another format is
// refused for that reason and not for a missing key. The version must then match exactly.
void readHeader(Recording& rec, const json& h) {
    if (!h.is_object() || h.value("recording", "") != "siegeline")
        throw std::runtime_error("not a siegeline recording");
    const int format = h.value("format", 0);
    if (format != kRecordingFormat) {
        throw std::runtime_error("recording format " + std::to_string(format) +
                                 ", this game reads format " + std::to_string(kRecordingFormat));
    }
    rec.version = h.at("version").get<std::string>();
    if (rec.version != Application::version()) {
        throw std::runtime_error("recorded by siegeline " + rec.version + ", this is siegeline " +
                                 Application::version() + ": not replayed");
    }
    rec.seed = h.at("seed").get<std::uint64_t>();
    rec.frameTime = h.at("frameTime").get<float>();
    for (const json& row : h.at("store"))
        rec.store.push_back(entryFrom(row));
    rec.before.emplace_back();
}

}  // namespace

// Holds only what differs from the defaults: an idle frame has an empty "in", and one with fire
// held has {"fire": 1}. The frame number is not here; RecordingWriter::frame adds it.
json inputRecord(const FrameInput& input) {
    json in = json::object();
    const InputActions& a = input.actions;
    if (!zero(a.move)) in["move"] = pair(a.move);
    if (!zero(a.look)) in["look"] = pair(a.look);
    for (const Flag& flag : kFlags) {
        if (a.*flag.field) in[flag.name] = 1;
    }
    // -1 stands for no choice, so slot 0 is a real value and is written.
    if (a.selectSlot != -1) in["slot"] = a.selectSlot;
    if (a.weaponKey != -1) in["key"] = a.weaponKey;
    for (const Pair& p : kPairs) {
        if (!zero(input.*p.field)) in[p.name] = pair(input.*p.field);
    }
    if (input.pointerDown) in["down"] = 1;
    if (input.touchInUse) in["touch"] = 1;
    // These numbers must equal the default of FrameInput::screen, because inputFromRecord leaves
    // that default when the key is absent.
    if (input.screen.x != 1280 || input.screen.y != 720) in["screen"] = pair(input.screen);
    // A braced list whose elements are all pairs starting with a string becomes a JSON object;
    // pair() calls json::array so that its two numbers stay an array.
    return {{"dt", input.dt}, {"in", in}};
}

FrameInput inputFromRecord(const json& record) {
    FrameInput input;
    input.dt = record.at("dt").get<float>();
    const json& in = record.at("in");
    InputActions& a = input.actions;
    // `in` is const, and operator[] on a const json must not be given a missing key, so contains()
    // comes first.
    if (in.contains("move")) a.move = pairFrom(in["move"]);
    if (in.contains("look")) a.look = pairFrom(in["look"]);
    for (const Flag& flag : kFlags)
        a.*flag.field = in.contains(flag.name);
    a.selectSlot = in.value("slot", -1);
    a.weaponKey = in.value("key", -1);
    for (const Pair& p : kPairs) {
        if (in.contains(p.name)) input.*p.field = pairFrom(in[p.name]);
    }
    input.pointerDown = in.contains("down");
    input.touchInUse = in.contains("touch");
    if (in.contains("screen")) input.screen = pairFrom(in["screen"]);
    return input;
}

std::optional<Recording> readRecording(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path.string();
        return std::nullopt;
    }
    Recording rec;
    std::string text;
    std::int64_t lineNumber = 0;
    bool ended = false;
    try {
        while (std::getline(in, text)) {
            ++lineNumber;
            if (ended) throw std::runtime_error("a record after the end record");
            const json r = json::parse(text, nullptr, false);
            if (r.is_discarded() || !r.is_object()) {
                throw std::runtime_error(lineNumber == 1 ? "not a siegeline recording"
                                                         : "not a record (the file is cut or "
                                                           "damaged)");
            }
            if (lineNumber == 1) {
                readHeader(rec, r);
            } else if (r.contains("end")) {
                // The end record has no "f" for take() to check, so the count is compared here:
                // after frames 0 to 2 it must be 3.
                if (r.at("end").get<std::int64_t>() != static_cast<std::int64_t>(rec.frames.size()))
                    throw std::runtime_error("the end record does not count the frames");
                ended = true;
            } else {
                take(rec, r);
            }
        }
    } catch (const std::exception& e) {
        // A missing key or a wrong type thrown by the JSON library lands here as well. lineNumber
        // was raised before the parse, so it names the offending line.
        error = path.string() + ":" + std::to_string(lineNumber) + ": " + e.what();
        return std::nullopt;
    }
    if (lineNumber == 0) {
        error = path.string() + ": empty, not a siegeline recording";
        return std::nullopt;
    }
    if (!ended) {
        error = path.string() + ": ends after frame " + std::to_string(rec.frames.size()) +
                " without its end record: the recording is cut short";
        return std::nullopt;
    }
    return rec;
}

// Replaces a file already at `path`. The store is written as it is at this call, so open() belongs
// before the run changes it.
bool RecordingWriter::open(const std::filesystem::path& path, std::uint64_t seed, float frameTime,
                           const Store& store, std::string& error) {
    out_.open(path, std::ios::trunc);
    if (!out_) {
        error = "cannot write the recording " + path.string();
        return false;
    }
    json rows = json::array();
    for (const Store::Entry& e : store.entries()) {
        std::visit(
            [&](const auto& v) {
                rows.push_back(json::array({e.key, typeName(e.type()), v}));
            },
            e.value);
    }
    write({{"recording", "siegeline"},
           {"format", kRecordingFormat},
           {"version", Application::version()},
           {"seed", seed},
           {"frameTime", frameTime},
           {"store", rows}});
    return true;
}

// `frame` is the frame about to run, and its events must be written before its input, or take()
// refuses them.
void RecordingWriter::event(std::int64_t frame, const RecordedEvent& e) {
    if (e.kind == RecordedEvent::Kind::Line) {
        write({{"f", frame}, {"line", e.line}, {"answer", e.answer}});
        return;
    }
    write({{"f", frame},
           {"pointer", kPointerKinds[static_cast<int>(e.pointer.kind)]},
           {"id", e.pointer.pointerId},
           {"at", pair(e.pointer.position)},
           {"screen", pair(e.pointer.screen)}});
}

void RecordingWriter::frame(std::int64_t frame, const FrameInput& input) {
    json r = inputRecord(input);
    r["f"] = frame;
    write(r);
}

// Must come before frame() for the same number, since take() expects a digest while that frame's
// input is still due.
void RecordingWriter::digest(std::int64_t frame, const json& digest) {
    write({{"f", frame}, {"digest", digest}});
    out_.flush();
}

// Takes the count of frames, not the last index. Closing the file makes later writes do nothing.
void RecordingWriter::end(std::int64_t frames) {
    write({{"end", frames}});
    out_.close();
}

// dump() without an indent escapes line breaks inside strings, so a record is always one line, as
// readRecording needs.
void RecordingWriter::write(const json& record) {
    if (out_.is_open()) out_ << record.dump() << '\n';
}

}  // namespace sl::app
