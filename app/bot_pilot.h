#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace sl {
class Engine;
class SceneObject;
class EnemyAI;
}  // namespace sl

namespace sl::app {

// The bots' transcript numbers: seconds with one decimal.
std::string oneDecimal(double v);
// A panel or object that is up on screen.
bool shown(const Ref<SceneObject>& o);

// How the bots move, look and shoot: through the kit's player input only (move, look, fire,
// reload), walking the navigation grid and turning like a quick hand on a mouse.
class BotPilot {
public:
    explicit BotPilot(Engine& engine);

    // Closer than this with a clear line the pilot stands and shoots; farther it walks up.
    float engageRange = 28.0f;

    // Forgets the camera and the path of the previous scene.
    void newScene();
    // Walks into range of the enemy and shoots at it when the line is clear.
    void fight(SceneObject& player, EnemyAI& enemy);
    void walkTo(SceneObject& player, Vec3 goal, float stopAt);
    void aimAt(Vec3 point, bool& onTarget);
    bool clearShot(Vec3 point, const SceneObject& enemy) const;
    // The nearest living enemy, or nullptr.
    EnemyAI* nearestEnemy(Vec3 from) const;
    void lookAround();
    SceneObject* camera() const;

private:
    Engine& engine_;
    mutable Ref<SceneObject> camera_;
    std::vector<Vec3> path_;
    std::size_t pathIndex_ = 0;
    Vec3 pathGoal_;
    double nextPlan_ = 0;
    Vec3 lastPosition_;
    double stuckSince_ = 0;
    bool fireToggle_ = false;
    int sidestep_ = 1;
};

}  // namespace sl::app
