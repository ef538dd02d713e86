#include "app/bot.h"

#include <cmath>
#include <cstdio>

#include "_Level_Scripts/Comunication_Equipment_Destroy.h"
#include "_Level_Scripts/Destroy_Tank.h"
#include "_Level_Scripts/Level_5.h"
#include "_Level_Scripts/Level_6.h"
#include "_Level_Scripts/Level_8.h"
#include "_Level_Scripts/Story_Levels.h"
#include "_Level_Scripts/pick_file.h"
#include "_Scripts/GameManager.h"
#include "_Scripts/StoreKeys.h"
#include "_Scripts/WeaponSwitch.h"
#include "app/console.h"
#include "platform/core/engine.h"
#include "platform/kit/enemies/enemy_ai.h"
#include "platform/kit/player/player_character.h"
#include "platform/media/input.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"

namespace sl::app {
namespace {

constexpr const char* kMainMenuPlay = "/Canvas/Main Menu/Play";

}  // namespace

StoryBot::StoryBot(Engine& engine, bool zombies, std::function<void(const std::string&)> print)
    : engine_(engine),
      zombies_(zombies),
      print_(std::move(print)),
      console_(std::make_unique<Console>(engine)),
      pilot_(engine) {}

StoryBot::~StoryBot() = default;

// The handler a screen button is bound to, called through the console's `call`.
void StoryBot::press(const Component& target, const std::string& handler, const std::string& arg) {
    const Console::Answer answer = console_->run("call " + target.object().path() + " " + handler +
                                                 (arg.empty() ? "" : " " + arg));
    if (answer.error) print_("bot: " + answer.text());
}

bool StoryBot::click(const Component& button) {
    return !console_->run("click " + button.object().path()).error;
}

bool StoryBot::beforeFrame() {
    Engine::CurrentScope scope(engine_);  // the bot's input and store are its engine's
    Input::actions() = InputActions{};
    switch (phase_) {
        case Phase::Boot:
            if (engine_.activeSceneName() == "WeaponSelect") phase_ = Phase::FrontEnd;
            break;
        case Phase::FrontEnd:
            frontEnd();
            break;
        case Phase::Loading:
            if (engine_.activeSceneIndex() == 1 && &engine_.activeScene() != missionScene_ &&
                game::GameManager::instance && game::Story_Levels::instance &&
                game::Story_Levels::instance->hasStarted()) {
                beginMission();
            }
            break;
        case Phase::Mission:
            mission();
            break;
        case Phase::Done:
            return false;
    }
    return phase_ != Phase::Done;
}

void StoryBot::frontEnd() {
    if (++frontEndFrames_ < 10) return;  // let the screen start
    auto* shop = engine_.findComponent<game::WeaponSwitch>();
    if (!shop) {
        print_("bot: no weapon-selection screen in \"WeaponSelect\"");
        failed_ = true;
        phase_ = Phase::Done;
        return;
    }
    // The front end opens on the main menu: PLAY leads to the armoury.
    auto* play = engine_.find(kMainMenuPlay);
    auto* playButton = play ? play->getComponent<Button>() : nullptr;
    if (!playButton || !click(*playButton)) {
        print_(std::string("bot: no main menu button ") + kMainMenuPlay + " to press");
        failed_ = true;
        phase_ = Phase::Done;
        return;
    }
    press(*shop, zombies_ ? "WeaponSwitch.Zombie_Select" : "WeaponSwitch.Human_Select");
    press(*shop, "WeaponSwitch.OnLevelMode");
    press(*shop, "WeaponSwitch.OnChangeWeapons", "0");
    press(*shop, "WeaponSwitch.OnPlay");  // level mode: opens the mission panel
    press(*shop, "WeaponSwitch.SelectLevel", "1");
    phase_ = Phase::Loading;
}

void StoryBot::beginMission() {
    missionScene_ = &engine_.activeScene();
    pilot_.newScene();
    missionNumber_ = Store::current().getInt(game::keys::Level_Number);
    missionStart_ = engine_.clock().time;
    pressedPickAt_ = -1;
    failPanelSince_ = -1;
    if (storyDone_) {
        print_("mission " + std::to_string(missionNumber_) + " started again");
        print_("story complete: " + std::to_string(missionsWon_) + " missions, " +
               oneDecimal(totalGameTime_) + " s game time, kills " + std::to_string(totalKills_) +
               ", head shots " + std::to_string(totalHeadShots_) + ", coins " +
               std::to_string(Store::current().getInt(game::keys::HightScore)));
        phase_ = Phase::Done;
        return;
    }
    phase_ = Phase::Mission;
}

void StoryBot::endMission(bool won, const std::string& why) {
    Store& store = Store::current();
    double seconds = engine_.clock().time - missionStart_;
    auto* gm = game::GameManager::instance.get();
    float hp = gm && gm->PlayerHealth ? gm->PlayerHealth->hitPoints : 0;
    int kills = store.getInt(game::keys::Kills);
    int heads = store.getInt(game::keys::HeadShot);
    print_("mission " + std::to_string(missionNumber_) + (won ? " complete: " : " failed: ") +
           (why.empty() ? "" : why + ", ") + oneDecimal(seconds) + " s game time, kills " +
           std::to_string(kills) + ", head shots " + std::to_string(heads) + ", hp " +
           std::to_string(static_cast<int>(std::lround(std::max(hp, 0.0f)))) + ", coins " +
           std::to_string(store.getInt(game::keys::HightScore)));
    totalGameTime_ += seconds;
    totalKills_ += kills;
    totalHeadShots_ += heads;
    if (!won) {
        failed_ = true;
        phase_ = Phase::Done;
        return;
    }
    ++missionsWon_;
    const game::Story_Levels* director = game::Story_Levels::instance.get();
    if (director && missionNumber_ == director->missionCount()) storyDone_ = true;
    phase_ = Phase::Loading;
    press(*gm, "GameManager.Next");
}

void StoryBot::mission() {
    auto* gm = game::GameManager::instance.get();
    if (!gm || &engine_.activeScene() != missionScene_) return;
    if (shown(gm->LevelComplete)) return endMission(true, "");
    if (shown(gm->LevelOver)) {
        // A completion already under way replaces the fail panel (mission 10's last kill
        // after its fifth head shot); only a fail panel that stays is a lost mission.
        if (failPanelSince_ < 0) failPanelSince_ = engine_.clock().time;
        if (engine_.clock().time - failPanelSince_ > kFailPanelWait) return endMission(false, "");
        return;
    }
    failPanelSince_ = -1;
    if (engine_.clock().time - missionStart_ > kMissionTimeLimit) {
        return endMission(false, "out of time");
    }
    SceneObject* player = gm->FPS_Player.get();
    if (!player || !player->activeInHierarchy()) return;  // the banner is up
    if (EnemyAI* enemy = pilot_.nearestEnemy(player->transform().position())) {
        pilot_.fight(*player, *enemy);
        return;
    }
    if (objective(*player)) return;
    pilot_.lookAround();
}

// Missions 5, 6 and 8: go to the objective, press the button, step back from the charge.
bool StoryBot::objective(SceneObject& player) {
    game::MissionObjective* site = nullptr;
    bool flagSet = false;
    if (missionNumber_ == 5 && game::Level_5::instance) {
        site = engine_.findComponent<game::pick_file>();
        flagSet = game::Level_5::instance->File_Picked;
    } else if (missionNumber_ == 6 && game::Level_6::instance) {
        site = engine_.findComponent<game::Destroy_Tank>();
        flagSet = game::Level_6::instance->Tank_Destroyed;
    } else if (missionNumber_ == 8 && game::Level_8::instance) {
        site = engine_.findComponent<game::Comunication_Equipment_Destroy>();
        flagSet = game::Level_8::instance->Com_Destroyed;
    }
    if (!site || flagSet) return false;
    double now = engine_.clock().time;
    if (pressedPickAt_ >= 0) {
        // Carried out: wait for the flag (5 s for a charge, 3 s for the file).
        if (now - pressedPickAt_ < 8.0) return true;
        pressedPickAt_ = -1;  // the flag never came: try again
    }
    auto* director = game::Story_Levels::instance.get();
    if (director && director->Pick && director->Pick->object().activeInHierarchy()) {
        if (click(*director->Pick)) pressedPickAt_ = now;
        return true;
    }
    pilot_.walkTo(player, site->transform().position(), 0.3f);
    bool unused = false;
    pilot_.aimAt(site->transform().position() + Vec3{0, 1.0f, 0}, unused);
    return true;
}
}  // namespace sl::app
