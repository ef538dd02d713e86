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
#include "platform/kit/enemies/body_part_damage.h"
#include "platform/kit/enemies/enemy_ai.h"
#include "platform/kit/enemies/enemy_damage.h"
#include "platform/kit/enemies/enemy_roster.h"
#include "platform/kit/navigation/nav_grid.h"
#include "platform/kit/player/player_character.h"
#include "platform/kit/weapons/weapon_behaviour.h"
#include "platform/kit/weapons/weapons_manager.h"
#include "platform/media/input.h"
#include "platform/physics/physics.h"
#include "platform/store/store.h"

namespace sl::app {
namespace {

constexpr float kMaxTurn = 12.0f;      // degrees a frame, like a quick hand on a mouse
constexpr float kEngageRange = 28.0f;  // closer than this with a clear line: stand and shoot
constexpr float kReplanTime = 0.5f;

float wrap180(float degrees) {
    float d = std::fmod(degrees + 180.0f, 360.0f);
    if (d < 0) d += 360.0f;
    return d - 180.0f;
}

float yawOf(Vec3 v) {
    return std::atan2(v.x, v.z) * kRadToDeg;
}
float pitchOf(Vec3 v) {
    return std::asin(std::clamp(v.normalized().y, -1.0f, 1.0f)) * kRadToDeg;
}

std::string oneDecimal(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// The point to shoot at: the head when the enemy has one (the head shots of mission 10 and a
// quicker kill everywhere), else its chest.
Vec3 aimPointOf(const EnemyAI& enemy) {
    for (auto* part : enemy.object().getComponentsInChildren<BodyPartDamage>()) {
        if (part->kind == BodyPartDamage::Kind::Head) return part->transform().position();
    }
    return enemy.feet() + Vec3{0, enemy.height * 0.7f, 0};
}

bool alive(const EnemyAI& enemy) {
    auto* damage = enemy.object().getComponent<EnemyDamage>();
    return enemy.isActiveAndEnabled() && damage && !damage->dead();
}

bool shown(const Ref<SceneObject>& o) {
    return o && o->activeInHierarchy();
}

}  // namespace

StoryBot::StoryBot(Engine& engine, bool zombies, std::function<void(const std::string&)> print)
    : engine_(engine),
      zombies_(zombies),
      print_(std::move(print)),
      console_(std::make_unique<Console>(engine)) {}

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
    press(*shop, zombies_ ? "WeaponSwitch.Zombie_Select" : "WeaponSwitch.Human_Select");
    press(*shop, "WeaponSwitch.OnLevelMode");
    press(*shop, "WeaponSwitch.OnChangeWeapons", "0");
    press(*shop, "WeaponSwitch.OnPlay");  // level mode: opens the mission panel
    press(*shop, "WeaponSwitch.SelectLevel", "1");
    phase_ = Phase::Loading;
}

void StoryBot::beginMission() {
    missionScene_ = &engine_.activeScene();
    camera_.reset();
    missionNumber_ = Store::current().getInt(game::keys::Level_Number);
    missionStart_ = engine_.clock().time;
    path_.clear();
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
    if (EnemyAI* enemy = nearestEnemy(player->transform().position())) {
        fight(*player, *enemy);
        return;
    }
    if (objective(*player)) return;
    lookAround();
}

SceneObject* StoryBot::camera() const {
    // Looked up once a mission: a search by tag walks the whole scene.
    if (!camera_) camera_ = engine_.findWithTag("MainCamera");
    return camera_.get();
}

EnemyAI* StoryBot::nearestEnemy(Vec3 from) const {
    EnemyAI* best = nullptr;
    float bestDistance = 1e9f;
    for (EnemyAI* ai : EnemyRoster::of(engine_).members()) {
        if (!alive(*ai)) continue;
        float d = distance(from, ai->transform().position());
        if (d < bestDistance) {
            bestDistance = d;
            best = ai;
        }
    }
    return best;
}

void StoryBot::fight(SceneObject& player, EnemyAI& enemy) {
    Vec3 target = aimPointOf(enemy);
    SceneObject* cam = camera();
    if (!cam) return;
    Vec3 eye = cam->transform().position();
    bool clear = clearShot(target, enemy.object());
    float d = distance(eye, target);
    if (clear && d < kEngageRange) {
        path_.clear();
    } else {
        walkTo(player, enemy.transform().position(), 2.0f);
    }
    bool onTarget = false;
    aimAt(target, onTarget);
    auto* character = player.getComponent<PlayerCharacter>();
    WeaponsManager* weapons = character && character->weaponObject
                                  ? character->weaponObject->getComponent<WeaponsManager>()
                                  : player.getComponentInChildren<WeaponsManager>();
    WeaponBehaviour* weapon = weapons ? weapons->current() : nullptr;
    if (weapon && weapon->bulletsInMagazine == 0 && !weapon->reloading()) {
        Input::actions().reload = true;
        return;
    }
    if (onTarget && clear) {
        // Semi-automatic weapons fire once per press: let go every other frame.
        fireToggle_ = !fireToggle_;
        Input::actions().fire = fireToggle_ || (weapon && weapon->automatic);
    }
}

bool StoryBot::clearShot(Vec3 point, const SceneObject& enemy) const {
    SceneObject* cam = camera();
    if (!cam) return false;
    Vec3 eye = cam->transform().position();
    Vec3 to = point - eye;
    float d = to.length();
    if (d < 1e-3f) return true;
    RaycastHit hit;
    if (!PhysicsWorld::of(engine_).raycast(eye, to / d, hit, d + 0.5f)) return false;
    return hit.transform() && hit.transform()->isChildOf(enemy.transform());
}

void StoryBot::aimAt(Vec3 point, bool& onTarget) {
    SceneObject* cam = camera();
    if (!cam) return;
    Vec3 eye = cam->transform().position();
    Vec3 want = point - eye;
    Vec3 have = cam->transform().forward();
    float yawError = wrap180(yawOf(want) - yawOf(have));
    float pitchError = pitchOf(want) - pitchOf(have);
    Input::actions().look = {std::clamp(yawError, -kMaxTurn, kMaxTurn),
                             std::clamp(pitchError, -kMaxTurn, kMaxTurn)};
    float d = std::max(want.length(), 1.0f);
    // Within the head's angular size at that distance.
    float tolerance = std::max(0.4f, std::atan(0.09f / d) * kRadToDeg);
    onTarget = std::abs(yawError) < tolerance && std::abs(pitchError) < tolerance;
}

void StoryBot::walkTo(SceneObject& player, Vec3 goal, float stopAt) {
    Vec3 feet = player.transform().position();
    Vec3 flatGoal{goal.x, feet.y, goal.z};
    if (distance(feet, flatGoal) < stopAt) return;
    double now = engine_.clock().time;
    NavGrid* grid = engine_.findService<NavGrid>();
    if (grid && (path_.empty() || now >= nextPlan_ || distance(goal, pathGoal_) > 1.5f)) {
        path_ = grid->findPath(feet, goal);
        pathIndex_ = 0;
        pathGoal_ = goal;
        nextPlan_ = now + kReplanTime;
    }
    Vec3 next = flatGoal;
    while (pathIndex_ < path_.size()) {
        Vec3 p{path_[pathIndex_].x, feet.y, path_[pathIndex_].z};
        if (distance(feet, p) > 0.6f) {
            next = p;
            break;
        }
        ++pathIndex_;
    }
    Vec3 dir = next - feet;
    dir.y = 0;
    dir = dir.normalized();
    // Stuck on something: step sideways for a moment.
    if (distance(feet, lastPosition_) > 0.5f) {
        lastPosition_ = feet;
        stuckSince_ = now;
    } else if (now - stuckSince_ > 1.5) {
        dir = cross(Vec3::up(), dir) * static_cast<float>(sidestep_);
        if (now - stuckSince_ > 2.5) {
            sidestep_ = -sidestep_;
            stuckSince_ = now;
            path_.clear();
        }
    }
    Vec3 forward = player.transform().forward();
    forward.y = 0;
    forward = forward.normalized();
    Vec3 right = cross(Vec3::up(), forward);
    Input::actions().move = {dot(dir, right), dot(dir, forward)};
    Input::actions().run = true;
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
    walkTo(player, site->transform().position(), 0.3f);
    bool unused = false;
    aimAt(site->transform().position() + Vec3{0, 1.0f, 0}, unused);
    return true;
}

void StoryBot::lookAround() {
    Input::actions().look = {2.0f, 0.0f};
}

}  // namespace sl::app
