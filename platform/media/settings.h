#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace sl {

// How the player likes to play: look speed per device, the view and the window. The game's
// settings screen writes it; the kit's camera and the desktop's input and window read it.
struct PlayerSettings {
    float mouseSensitivity = 1.0f;    // times the default mouse look speed
    float gamepadSensitivity = 1.0f;  // times the default right-stick look speed
    float touchSensitivity = 1.0f;    // times the default touch-drag look speed
    bool invertY = false;
    float fieldOfView = 65.0f;       // vertical degrees in a mission
    float touchStickSize = 1.0f;     // times the default size of the on-screen controls
    float touchStickOpacity = 0.6f;  // 0..1
    bool fullscreen = false;
    bool vsync = true;

    bool operator==(const PlayerSettings&) const = default;
};

struct SettingRange {
    float min, max;
};
inline constexpr SettingRange kSensitivityRange{0.1f, 4.0f};
inline constexpr SettingRange kFieldOfViewRange{50.0f, 100.0f};
inline constexpr SettingRange kStickSizeRange{0.6f, 1.6f};
inline constexpr SettingRange kStickOpacityRange{0.1f, 1.0f};

// The settings of the process, kept in a JSON file in the data folder (settings.json) once
// `load` has bound one. The file may also carry web addresses under "links", which the build's
// own addresses give way to. Main thread only.
class Settings {
public:
    static constexpr const char* kFileName = "settings.json";

    static const PlayerSettings& get();
    // Every value is brought into its range; the file is written at once when one is bound.
    static void set(PlayerSettings settings);
    static void reset();
    // Grows by one on every change, so readers can apply a change the frame it happens.
    static std::uint64_t revision();

    // The address stored under "links" / `name`, or `fallback` when the file has none.
    static std::string link(std::string_view name, std::string_view fallback);

    // Reads `file` and binds it for saving. A missing file gives the defaults. A file that is
    // not JSON is moved aside (".unreadable") and gives the defaults; a value of the wrong type
    // or out of its range gives that value's default. Either is told in one log line. Returns
    // whether everything read cleanly.
    static bool load(const std::filesystem::path& file);
    static bool save();
    static const std::filesystem::path& path();
    // Back to the defaults with no file bound (tests, headless runs without a data folder).
    static void unbind();

    static PlayerSettings clamped(PlayerSettings settings);
};

}  // namespace sl
