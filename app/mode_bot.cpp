/*
 * Plays one game mode by itself, pressing menu buttons through console commands and moving the
 * player through input actions. The caller runs beforeFrame() ahead of each engine frame, and it
 * advances a phase: wait for the menu scene, tap through the menu, wait for the level to start,
 * then play. While playing, the pilot fights the nearest enemy, or else walks to the mode's goal
 * or looks around. finish() prints the outcome and ends the run, except that a won level leads
 * back to the loading phase until enough levels are won.
 */
#include "app/mode_bot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "_Level_Scripts/Survival_Manager.h"
#include "_Scripts/GameManager.h"
#include "_Scripts/Level_Managment.h"
#include "_Scripts/StoreKeys.h"
#include "app/console.h"
#include "content/components/Extraction.h"
#include "platform/core/engine.h"
#include "platform/kit/enemies/enemy_ai.h"
#include "platform/kit/player/player_character.h"
#include "platform/kit/player/player_movement.h"
#include "platform/media/input.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"
#include "wavespawner/TriggerScript.h"
#include "wavespawner/WaveManager_New.h"

namespace sl::app {
namespace {

namespace k = game::keys;

const char* modeName(ModeBot::Mode mode) {
    switch (mode) {
        case ModeBot::Mode::Survival:
            return "survival";
        case ModeBot::Mode::Levels:
            return "levels";
        case ModeBot::Mode::WarZone:
            return "warzone";
        case ModeBot::Mode::Waves:
            return "waves";
    }
    return "?";
}

// The front end's buttons, pressed in order a few frames apart, as a player taps them.
struct Tap {
    // Counted in front-end frames, the first being 1.
    int frame;
    const char* path;
};

}  // namespace

// On an unknown name `mode` is left untouched. runAutoplay() takes false to mean that the story
// bot should play instead.
bool ModeBot::parseMode(const std::string& name, Mode& mode) {
    for (Mode m : {Mode::Survival, Mode::Levels, Mode::WarZone, Mode::Waves}) {
        if (name == modeName(m)) {
            mode = m;
            return true;
        }
    }
    return false;
}

ModeBot::ModeBot(Engine& engine, Mode mode, bool zombies, double seconds,
                 std::function<void(const std::string&)> print)
    : engine_(engine),
      mode_(mode),
      zombies_(zombies),
      seconds_(seconds),
      print_(std::move(print)),
      console_(std::make_unique<Console>(engine)),
      pilot_(engine) {
    // The yard's riflemen hold at its edges, out of the pistol's sure range: the pilot walks
    // up to them rather than spend the magazines from the middle (play-tested).
    if (mode == Mode::Survival) pilot_.engageRange = kSurvivalEngageRange;
}

bool ModeBot::beforeFrame() {
    Engine::CurrentScope scope(engine_);  // the bot's input and store are its engine's
    // Actions start blank each frame, so one set for the last frame, such as crouch, does not stay
    // pressed.
    Input::actions() = InputActions{};
    switch (phase_) {
        case Phase::Boot:
            if (engine_.activeSceneName() == "WeaponSelect") phase_ = Phase::FrontEnd;
            break;
        case Phase::FrontEnd:
            frontEnd();
            break;
        case Phase::Loading:
            // scene_ still points to the level just won while the next one loads. Without that
            // comparison the old scene, whose manager has already started, would be taken for the
            // new level.
            if (engine_.activeSceneIndex() == 1 && &engine_.activeScene() != scene_ &&
                game::GameManager::instance && game::GameManager::instance->hasStarted()) {
                begin();
            }
            break;
        case Phase::Playing:
            play();
            break;
        case Phase::Done:
            return false;
    }
    // The phase may have become Done during this call; returning false at once keeps the caller
    // from running another frame.
    return phase_ != Phase::Done;
}

// Defined here, where Console is a complete type, which the unique_ptr in console_ needs to delete
// it.
ModeBot::~ModeBot() = default;

// One console line; an error is the bot's failure to say.
bool ModeBot::run(const std::string& line) {
    const Console::Answer answer = console_->run(line);
    if (answer.error) print_("bot: " + line + ": " + answer.text());
    return !answer.error;
}

void ModeBot::frontEnd() {
    const int frame = ++frontEndFrames_;
    // The store is changed on the first frame, well before the first tap on frame 10.
    if (frame == 1) {
        Store& store = Store::current();
        // A player opens these by winning story missions 4 and 8; the bot's run opens them.
        if (mode_ == Mode::WarZone && store.getInt(k::Jungle_Unlocked) != 1) {
            run(std::string("store set ") + k::Jungle_Unlocked + " int 1");
            print_("bot: the jungle is opened for this run");
        }
        if (mode_ == Mode::Waves && store.getInt(k::Mountain_Unlocked) != 1) {
            run(std::string("store set ") + k::Mountain_Unlocked + " int 1");
            print_("bot: the mountain pass is opened for this run");
        }
        if (mode_ == Mode::Levels) run(std::string("store set ") + k::Level_Number + " int 1");
    }
    // Survival also lands on the last path, but its card tap below is null, so the path goes
    // unused.
    const char* card = mode_ == Mode::Levels ? "/Canvas/Operations_Panel/Card/Card SLUM STREET"
                       : mode_ == Mode::WarZone
                           ? "/Canvas/Operations_Panel/Card/Card JUNGLE"
                           : "/Canvas/Operations_Panel/Card/Card MOUNTAIN PASS";
    const Tap taps[] = {
        {10, zombies_ ? "/Canvas/Zombie" : "/Canvas/Human"},
        {12, mode_ == Mode::Survival ? "/Canvas/Survival" : "/Canvas/Operations"},
        {14, "/Canvas/Thumbnail 0"},
        {20, "/Canvas/Play"},
        {26, mode_ == Mode::Survival ? nullptr : card},
    };
    for (const Tap& tap : taps) {
        if (tap.frame != frame || !tap.path) continue;
        // Later taps depend on the earlier ones, so the first failed click ends the run as a
        // failure.
        if (!run(std::string("click ") + tap.path)) {
            print_(std::string("bot: could not press ") + tap.path);
            failed_ = true;
            phase_ = Phase::Done;
            return;
        }
    }
    // 26 is the frame of the last tap, and survival waits for it too although its own taps end at
    // 20. A tap added later than that would never be reached unless this number grows with it.
    if (frame >= 26) phase_ = Phase::Loading;
}

// Resets what belongs to one level: its scene, start time and fail-panel timer. The count of
// levels won carries over.
void ModeBot::begin() {
    scene_ = &engine_.activeScene();
    pilot_.newScene();
    start_ = engine_.clock().time;
    failPanelSince_ = -1;
    phase_ = Phase::Playing;
}

std::string ModeBot::status() const {
    Store& store = Store::current();
    auto* gm = game::GameManager::instance.get();
    // Missing health counts as 0, and negative health is raised to 0 before rounding, so -5 prints
    // as 0 and 49.6 as 50.
    const float hp = gm && gm->PlayerHealth ? gm->PlayerHealth->hitPoints : 0;
    return oneDecimal(engine_.clock().time - start_) + " s game time, kills " +
           std::to_string(store.getInt(k::Kills)) + ", hp " +
           std::to_string(static_cast<int>(std::lround(std::max(hp, 0.0f)))) + ", coins " +
           std::to_string(store.getInt(k::HightScore));
}

// Survival has no failure: falling and running out of time both end it normally, without setting
// failed_. In the other modes a loss ends the whole run, even after levels already won.
void ModeBot::finish(bool won, const std::string& what) {
    if (mode_ == Mode::Survival) {
        print_("survival over (" + what + "): reached wave " + std::to_string(wavesSeen_) + ", " +
               status());
        phase_ = Phase::Done;
        return;
    }
    if (!won) {
        print_(std::string(modeName(mode_)) + " failed: " + what + ", " + status());
        failed_ = true;
        phase_ = Phase::Done;
        return;
    }
    if (mode_ != Mode::Levels) {
        print_(std::string(modeName(mode_)) + " complete: " + status());
        phase_ = Phase::Done;
        return;
    }
    auto* levels = game::Level_Managment::instance.get();
    // current_Level counts from 0, so 0 is printed as level 1; a printed 0 means the manager was
    // gone.
    const int number = levels ? levels->current_Level + 1 : 0;
    print_("level " + std::to_string(number) + " complete: " + status());
    // The win just reported is counted before the comparison, so the run stops right after win
    // number kLevelsToPlay.
    if (++levelsWon_ >= kLevelsToPlay) {
        print_("levels complete: " + std::to_string(levelsWon_) + " levels");
        phase_ = Phase::Done;
        return;
    }
    phase_ = Phase::Loading;
    run("call " + game::GameManager::instance->object().path() + " GameManager.Next");
}

void ModeBot::reportWave() {
    auto* survival = game::Survival_Manager::instance.get();
    // Only a wave above the highest seen is printed, so each number appears once although this
    // runs every frame.
    if (!survival || survival->wave <= wavesSeen_) return;
    wavesSeen_ = survival->wave;
    print_("wave " + std::to_string(wavesSeen_) + ": size " +
           std::to_string(survival->max_enemies) + ", " + status());
}

// Where to walk when no enemy is left to fight: the war zone's extraction point, the pass's
// active wave volume.
bool ModeBot::goal(Vec3& at) const {
    // `at` is written only when true is returned; otherwise play() lets the pilot look around.
    if (mode_ == Mode::WarZone) {
        if (auto* end = engine_.findComponent<content::Extraction>()) {
            at = end->transform().position();
            return true;
        }
    }
    if (mode_ == Mode::Waves) {
        if (auto* volume = engine_.findComponent<game::TriggerScript>()) {
            at = volume->transform().position();
            return true;
        }
    }
    return false;
}

void ModeBot::play() {
    auto* gm = game::GameManager::instance.get();
    // Nothing is done while the manager is missing or a scene other than the one begin() noted is
    // active.
    if (!gm || &engine_.activeScene() != scene_) return;
    // Runs before the panels are checked, so a wave that starts on the final frame still counts in
    // the closing line.
    if (mode_ == Mode::Survival) reportWave();
    if (shown(gm->LevelComplete)) return finish(true, "");
    if (shown(gm->LevelOver)) {
        // The timer starts on the first frame the panel shows, and the loss counts only once it
        // has stayed up longer than kFailPanelWait. If the panel goes away, the reset below makes
        // the wait start over.
        if (failPanelSince_ < 0) failPanelSince_ = engine_.clock().time;
        if (engine_.clock().time - failPanelSince_ > kFailPanelWait) finish(false, "fell");
        return;
    }
    failPanelSince_ = -1;
    const double elapsed = engine_.clock().time - start_;
    // Reaching the chosen time is a normal end for survival, and a limit of 0 or less means none.
    // The other modes fail at kTimeLimit, measured afresh for each level because begin() resets
    // start_.
    if (mode_ == Mode::Survival && seconds_ > 0 && elapsed >= seconds_) return finish(true, "time");
    if (mode_ != Mode::Survival && elapsed > kTimeLimit) return finish(false, "out of time");
    SceneObject* player = gm->FPS_Player.get();
    if (!player || !player->activeInHierarchy()) return;
    // On the long maps a crouching player is a smaller mark and lasts longer; in the slum's
    // street the bot fared worse crouched (play-tested), so there it stands.
    const bool crouchToFight = mode_ == Mode::WarZone || mode_ == Mode::Waves;
    // Stays null in the modes that fight standing, which switches off both crouch steps below.
    auto* movement = crouchToFight ? player->getComponent<PlayerMovement>() : nullptr;
    if (EnemyAI* enemy = pilot_.nearestEnemy(player->transform().position())) {
        pilot_.fight(*player, *enemy);
        // Crouched to fight; on the way between fights it stands again.
        if (movement && !movement->crouched()) Input::actions().crouch = true;
        return;
    }
    // The crouch action works as a toggle: the same press that lowers a standing player raises a
    // crouched one, so it is sent only when the stance has to change.
    if (movement && movement->crouched()) Input::actions().crouch = true;
    Vec3 at;
    if (goal(at)) {
        pilot_.walkTo(*player, at, 0.8f);
        bool unused = false;
        const Vec3 feet = player->transform().position();
        // The aim height comes from the player's feet, not the goal's height, so the view stays
        // level: feet at 10 give an aim point at 11.6.
        pilot_.aimAt(Vec3{at.x, feet.y + 1.6f, at.z}, unused);
        return;
    }
    pilot_.lookAround();
}

}  // namespace sl::app
