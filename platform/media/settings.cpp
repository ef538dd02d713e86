/*
 * Keeps the player's settings and the links in one process-wide state and mirrors them to a JSON
 * file once one is bound. Loading starts from the defaults, then takes over each value it can read
 * and reports the others by name. Setting clamps, compares, raises the revision and saves. Two
 * tables of names and member pointers drive reading, clamping and writing alike, so the three stay
 * in step.
 */
#include "platform/media/settings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/core/log.h"

namespace sl {
namespace {

using json = nlohmann::json;

struct FloatField {
    const char* name;
    float PlayerSettings::*value;
    SettingRange range;
};
// A new float setting needs a row here to be loaded, clamped and saved; without one it would live
// only in memory.
constexpr FloatField kFloats[] = {
    {"mouseSensitivity", &PlayerSettings::mouseSensitivity, kSensitivityRange},
    {"gamepadSensitivity", &PlayerSettings::gamepadSensitivity, kSensitivityRange},
    {"touchSensitivity", &PlayerSettings::touchSensitivity, kSensitivityRange},
    {"fieldOfView", &PlayerSettings::fieldOfView, kFieldOfViewRange},
    {"touchStickSize", &PlayerSettings::touchStickSize, kStickSizeRange},
    {"touchStickOpacity", &PlayerSettings::touchStickOpacity, kStickOpacityRange},
};

struct BoolField {
    const char* name;
    bool PlayerSettings::*value;
};
constexpr BoolField kBools[] = {
    {"invertY", &PlayerSettings::invertY},
    {"fullscreen", &PlayerSettings::fullscreen},
    {"vsync", &PlayerSettings::vsync},
};

struct State {
    PlayerSettings settings;
    // The transparent comparison lets link() search with a string_view without building a string
    // first.
    std::map<std::string, std::string, std::less<>> links;
    std::filesystem::path file;
    std::uint64_t revision = 0;
};

State& state() {
    static State s;
    return s;
}

// NaN and infinities go to the minimum. std::clamp alone would let NaN through, and NaN never
// equals itself, so set() would see a change on every call.
float clampTo(float v, SettingRange r) {
    return std::isfinite(v) ? std::clamp(v, r.min, r.max) : r.min;
}

// Reads what it can; the names of the values it had to leave at their defaults go to `bad`.
PlayerSettings readControls(const json& controls, std::vector<std::string>& bad) {
    PlayerSettings s;
    if (!controls.is_object()) {
        bad.emplace_back("controls");
        return s;
    }
    for (const FloatField& f : kFloats) {
        auto it = controls.find(f.name);
        // A missing key is no error: the default stays and nothing is reported, so a file written
        // before a setting existed still loads cleanly.
        if (it == controls.end()) continue;
        const bool ok = it->is_number() && std::isfinite(it->get<double>()) &&
                        it->get<double>() >= f.range.min && it->get<double>() <= f.range.max;
        if (ok) {
            s.*(f.value) = it->get<float>();
        } else {
            bad.emplace_back(f.name);
        }
    }
    for (const BoolField& f : kBools) {
        auto it = controls.find(f.name);
        if (it == controls.end()) continue;
        if (it->is_boolean()) {
            s.*(f.value) = it->get<bool>();
        } else {
            bad.emplace_back(f.name);
        }
    }
    return s;
}

// Adds straight to the shared state, so load() has to clear the old links first. One bad entry is
// reported as "links.name" and the others are still taken.
void readLinks(const json& links, std::vector<std::string>& bad) {
    if (!links.is_object()) {
        bad.emplace_back("links");
        return;
    }
    for (const auto& [name, value] : links.items()) {
        if (value.is_string()) {
            state().links[name] = value.get<std::string>();
        } else {
            bad.emplace_back("links." + name);
        }
    }
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Appends to the full name, so settings.json becomes settings.json.unreadable, and the next save
// does not overwrite the player's text. The error code keeps a failed rename from throwing;
// loading then goes on with the defaults.
void moveAside(const std::filesystem::path& file) {
    std::filesystem::path aside = file;
    aside += ".unreadable";
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
}

}  // namespace

const PlayerSettings& Settings::get() {
    return state().settings;
}

PlayerSettings Settings::clamped(PlayerSettings s) {
    for (const FloatField& f : kFloats)
        s.*(f.value) = clampTo(s.*(f.value), f.range);
    return s;
}

// Clamping comes before the comparison, so asking for a field of view of 120 when it is already
// 100 changes nothing: no new revision and no write. A failed save does not undo the change in
// memory.
void Settings::set(PlayerSettings settings) {
    settings = clamped(settings);
    if (settings == state().settings) return;
    state().settings = settings;
    ++state().revision;
    save();
}

void Settings::reset() {
    set(PlayerSettings{});
}

std::uint64_t Settings::revision() {
    return state().revision;
}

std::string Settings::link(std::string_view name, std::string_view fallback) {
    auto it = state().links.find(name);
    return it != state().links.end() ? it->second : std::string(fallback);
}

bool Settings::load(const std::filesystem::path& file) {
    // Everything is put back to the defaults and the file is bound before reading, so no value of
    // an earlier file survives, and a first run has a path for its first save. The revision rises
    // whatever the outcome.
    State& s = state();
    s.settings = PlayerSettings{};
    s.links.clear();
    s.file = file;
    ++s.revision;
    std::ifstream in(file);
    if (!in) return true;  // a first run
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // check catches along with valid JSON that is not an object.
    const json doc = json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        moveAside(file);
        Log::error("settings: " + file.string() +
                   " is not a settings file; moved aside, using the default settings");
        return false;
    }
    std::vector<std::string> bad;
    if (auto it = doc.find("controls"); it != doc.end()) s.settings = readControls(*it, bad);
    if (auto it = doc.find("links"); it != doc.end()) readLinks(*it, bad);
    if (bad.empty()) return true;
    Log::error("settings: " + file.string() + ": could not read " + joined(bad) +
               "; using the default for each");
    return false;
}

// With no file bound there is nothing to write, and that counts as success.
bool Settings::save() {
    const State& s = state();
    if (s.file.empty()) return true;
    // For example, 0.6f widened to double is about 0.600000024; the rounding below writes it as
    // 0.6.
    json controls = json::object();
    // Four decimals keep the file easy to read and edit by hand.
    for (const FloatField& f : kFloats)
        controls[f.name] = std::round(static_cast<double>(s.settings.*(f.value)) * 1e4) / 1e4;
    for (const BoolField& f : kBools)
        controls[f.name] = s.settings.*(f.value);
    json doc{{"controls", controls}};
    // The document is built anew from memory, so the links must be put back or a change of one
    // control would erase them.
    if (!s.links.empty()) doc["links"] = s.links;
    // Written beside and renamed over, so a crash never leaves half a file.
    std::filesystem::path temp = s.file;
    temp += ".new";
    std::error_code made;
    // A failure here is not checked by itself: the temporary file then cannot be opened, and the
    // write check below reports it.
    std::filesystem::create_directories(s.file.parent_path(), made);
    {
        // The inner block closes the stream before the rename, which some systems refuse for an
        // open file.
        std::ofstream out(temp, std::ios::trunc);
        out << doc.dump(2) << '\n';
        if (!out) {
            Log::error("settings: could not write " + temp.string());
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, s.file, ec);
    if (ec) {
        Log::error("settings: could not write " + s.file.string() + ": " + ec.message());
        return false;
    }
    return true;
}

const std::filesystem::path& Settings::path() {
    return state().file;
}

// Nothing is saved on the way out. The revision still rises so that readers pick up the defaults.
void Settings::unbind() {
    State& s = state();
    s.settings = PlayerSettings{};
    s.links.clear();
    s.file.clear();
    ++s.revision;
}

}  // namespace sl
