#include "app/bot_pilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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

namespace sl::app {
namespace {

constexpr float kMaxTurn = 12.0f;  // degrees a frame, like a quick hand on a mouse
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

}  // namespace

std::string oneDecimal(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

bool shown(const Ref<SceneObject>& o) {
    return o && o->activeInHierarchy();
}

BotPilot::BotPilot(Engine& engine) : engine_(engine) {}

void BotPilot::newScene() {
    camera_.reset();
    path_.clear();
}

SceneObject* BotPilot::camera() const {
    // Looked up once a mission: a search by tag walks the whole scene.
    if (!camera_) camera_ = engine_.findWithTag("MainCamera");
    return camera_.get();
}

EnemyAI* BotPilot::nearestEnemy(Vec3 from) const {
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

void BotPilot::fight(SceneObject& player, EnemyAI& enemy) {
    Vec3 target = aimPointOf(enemy);
    SceneObject* cam = camera();
    if (!cam) return;
    Vec3 eye = cam->transform().position();
    bool clear = clearShot(target, enemy.object());
    float d = distance(eye, target);
    if (clear && d < engageRange) {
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

bool BotPilot::clearShot(Vec3 point, const SceneObject& enemy) const {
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

void BotPilot::aimAt(Vec3 point, bool& onTarget) {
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

void BotPilot::walkTo(SceneObject& player, Vec3 goal, float stopAt) {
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

void BotPilot::lookAround() {
    Input::actions().look = {2.0f, 0.0f};
}

}  // namespace sl::app
