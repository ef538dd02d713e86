#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/bot_pilot.h"

namespace sl {
class Engine;
class SceneObject;
}  // namespace sl

namespace sl::app {

// The autoplay bot of the modes beyond the story: survival (one line per wave and a summary;
// it plays until it falls or `seconds` of game time have passed), the first three numbered
// levels, and the war zone and the mountain pass to their ends. It chooses the mode on the
// front end as a player would and fights through the kit's player input only.
class Console;

class ModeBot {
public:
    enum class Mode { Survival, Levels, WarZone, Waves };
    static constexpr int kLevelsToPlay = 3;
    static constexpr double kTimeLimit = 400.0;  // seconds of game time for a level or a map
    static constexpr float kSurvivalEngageRange = 16.0f;  // metres
    static constexpr double kFailPanelWait = 9.0;

    // "survival", "levels", "warzone" or "waves"; false for any other name.
    static bool parseMode(const std::string& name, Mode& mode);

    ModeBot(Engine& engine, Mode mode, bool zombies, double seconds,
            std::function<void(const std::string&)> print);
    ~ModeBot();

    // Decides this frame's input; false once the run is over.
    bool beforeFrame();
    // 0 when the mode was played to its end (survival: to its fall or its time), else 1.
    int exitCode() const { return failed_ ? 1 : 0; }
    // The bot's presses and store writes are console lines on this console (`click`,
    // `call`, `store set`), so a recording of the run holds them.
    Console& console() { return *console_; }

private:
    enum class Phase { Boot, FrontEnd, Loading, Playing, Done };

    void frontEnd();
    void begin();
    void play();
    void finish(bool won, const std::string& what);
    void reportWave();
    bool goal(Vec3& at) const;
    std::string status() const;
    bool run(const std::string& line);

    Engine& engine_;
    Mode mode_;
    bool zombies_;
    double seconds_;
    std::function<void(const std::string&)> print_;
    std::unique_ptr<Console> console_;
    BotPilot pilot_;
    Phase phase_ = Phase::Boot;
    int frontEndFrames_ = 0;
    const void* scene_ = nullptr;
    double start_ = 0;
    double failPanelSince_ = -1;
    int levelsWon_ = 0;
    int wavesSeen_ = 0;
    bool failed_ = false;
};

}  // namespace sl::app
