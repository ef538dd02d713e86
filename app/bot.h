#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/bot_pilot.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace sl {
class Component;
class Engine;
class SceneObject;
class EnemyAI;
}  // namespace sl

namespace sl::app {

class Console;

// The autoplay bot: plays the story from the start-up scene through the front end and all ten
// missions, pressing the screen buttons a player would press (their handlers through the
// console's `call`, the objective button by `click`) and playing through the kit's player
// input only (move, look, fire, reload); it never kills by console.
class StoryBot {
public:
    static constexpr double kMissionTimeLimit = 300.0;  // seconds of game time
    static constexpr double kFailPanelWait = 9.0;       // longer than a completion takes

    StoryBot(Engine& engine, bool zombies, std::function<void(const std::string&)> print);
    ~StoryBot();

    // Decides this frame's input; false once the story is done or lost.
    bool beforeFrame();
    // 0 when every mission was won within its time, 1 otherwise.
    int exitCode() const { return failed_ ? 1 : 0; }
    // The bot presses the screen's buttons as console lines (`call`, `click`) on this console,
    // so a recording of the run holds them.
    Console& console() { return *console_; }

private:
    enum class Phase { Boot, FrontEnd, Loading, Mission, Done };

    void frontEnd();
    void mission();
    void beginMission();
    void endMission(bool won, const std::string& why);
    bool objective(SceneObject& player);
    void press(const Component& target, const std::string& handler, const std::string& arg = {});
    bool click(const Component& button);

    Engine& engine_;
    bool zombies_;
    std::function<void(const std::string&)> print_;
    std::unique_ptr<Console> console_;
    Phase phase_ = Phase::Boot;
    int frontEndFrames_ = 0;
    int missionNumber_ = 0;
    int missionsWon_ = 0;
    bool failed_ = false;
    bool storyDone_ = false;
    double missionStart_ = 0;
    double totalGameTime_ = 0;
    int totalKills_ = 0;
    int totalHeadShots_ = 0;
    const void* missionScene_ = nullptr;
    BotPilot pilot_;
    double pressedPickAt_ = -1;
    double failPanelSince_ = -1;
};

}  // namespace sl::app
