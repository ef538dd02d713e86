#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/input.h"
#include "platform/store/store.h"
#include "platform/ui/widget_input.h"

namespace sl::app {

// A recorded run in JSON lines, one record a line (app/REPLAY.md): a header, then per frame
// the events before it (console lines with their answers, pointer reports to the widgets),
// its input and frame time, a state digest every 60 frames, and an end record.
inline constexpr int kRecordingFormat = 1;
inline constexpr std::int64_t kDigestEvery = 60;

// What the devices (or the bot) gave one frame.
struct FrameInput {
    float dt = 0;
    InputActions actions;
    Vec2 drag;
    Vec2 pointer;
    bool pointerDown = false;
    bool touchInUse = false;
    Vec2 screen{1280, 720};
};

struct RecordedEvent {
    enum class Kind { Line, Pointer };
    Kind kind = Kind::Line;
    std::string line;                 // Line: the console line
    std::vector<std::string> answer;  // Line: what it answered
    WidgetInput::PointerReport pointer{};
};

struct Recording {
    std::string version;
    std::uint64_t seed = 1;
    float frameTime = 1.0f / 60.0f;
    std::vector<Store::Entry> store;  // the store when the recording began
    std::vector<FrameInput> frames;
    // before[i]: the events between frame i - 1 and frame i; one more than there are frames.
    std::vector<std::vector<RecordedEvent>> before;
    // By frame: the digest of the state before that frame ran (after that many frames).
    std::map<std::int64_t, nlohmann::json> digests;
};

// Reads and checks the whole file before anything is played: a file that is not a recording,
// comes from another version of the game or ends early is refused with the reason.
std::optional<Recording> readRecording(const std::filesystem::path& path, std::string& error);

// Writes a recording as the run goes; each digest flushes, so a run that ends badly leaves
// all but its last few frames (without the end record, such a file is refused).
class RecordingWriter {
public:
    bool open(const std::filesystem::path& path, std::uint64_t seed, float frameTime,
              const Store& store, std::string& error);
    bool isOpen() const { return out_.is_open(); }
    void event(std::int64_t frame, const RecordedEvent& e);
    void frame(std::int64_t frame, const FrameInput& input);
    void digest(std::int64_t frame, const nlohmann::json& digest);
    void end(std::int64_t frames);

private:
    void write(const nlohmann::json& record);
    std::ofstream out_;
};

// The input one frame's record holds, and back.
nlohmann::json inputRecord(const FrameInput& input);
FrameInput inputFromRecord(const nlohmann::json& record);

}  // namespace sl::app
