#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/recording.h"
#include "platform/core/service.h"

namespace sl {
class Engine;
}

namespace sl::app {

class Console;

// Writes the engine's run down as it goes: at each frame's start the input the devices, the
// bot or a test left in Input, and the frame time; the console lines of every console it
// watches and each pointer report to the widgets, before the frame they came before; the
// state digest every 60 frames. Start it before the first scene loads.
class Recorder : public Service {
public:
    explicit Recorder(Engine& engine) : engine_(engine) {}
    static Recorder& of(Engine& engine);

    // Writes the header with the store as it is now.
    bool start(const std::filesystem::path& path, std::uint64_t seed, float frameTime,
               std::string& error);
    void watch(Console& console);
    // The final digest and the end record; nothing more is written.
    void finish();
    bool recording() const { return writer_.isOpen(); }

    void frameStart(float& dt) override;

private:
    Engine& engine_;
    RecordingWriter writer_;
    std::int64_t frames_ = 0;
};

// Plays a recording back into the engine: before each frame the events recorded before it
// (console lines through a console of its own, whose `step` and `wait` run no frames since
// the recording brings them; pointer reports to the widgets), then the frame's input and
// frame time in place of whatever the loop had; each recorded digest is checked against the
// engine's. The first difference, or a console answer other than the recorded one, ends the
// replay with a report of what differs.
class Replayer : public Service {
public:
    explicit Replayer(Engine& engine);
    ~Replayer() override;
    static Replayer& of(Engine& engine);

    // `report` gets the lines to show: the first difference, the closing summary.
    void start(Recording recording, std::function<void(const std::string&)> report);
    // In a window: frames wait for the wall clock, so the run plays at the speed it was
    // recorded (headless replays run as fast as they can).
    void setPaced(bool paced) { paced_ = paced; }
    std::int64_t framesLeft() const;
    // After the last frame: the events after it and the final digest. In a window loop the
    // replayer calls it itself, from the frame after the last, and then asks the game to end.
    void finish();
    bool done() const { return done_; }
    // 0 when every digest and answer matched, 1 otherwise.
    int exitCode() const { return diverged_ ? 1 : 0; }

    void frameStart(float& dt) override;

private:
    void playEvents(std::int64_t frame);
    bool checkDigest(std::int64_t frame);
    void diverge(std::int64_t frame, const std::string& what);
    void waitForWallClock(float dt);

    Engine& engine_;
    std::unique_ptr<Console> console_;
    Recording recording_;
    std::function<void(const std::string&)> report_;
    std::int64_t next_ = 0;
    int digestsChecked_ = 0;
    bool started_ = false;
    bool done_ = false;
    bool diverged_ = false;
    bool paced_ = false;
    std::chrono::steady_clock::time_point due_{};
};

}  // namespace sl::app
