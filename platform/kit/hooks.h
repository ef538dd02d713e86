#pragma once

#include <functional>

namespace sl {

class SceneObject;

// The places where the kit calls into the game. The game installs them when its gameplay
// scene starts; an empty hook is skipped, so the kit runs on its own in tests and the arena.
struct KitHooks {
    // The player's damage routine, after the pain feedback of every hit that got through.
    std::function<void()> playerHurt;
    // The same routine when the hit points fell below 1, before the player's death sequence.
    std::function<void()> playerFatal;
    // A player's shot landed on the head of a living enemy.
    std::function<void(SceneObject& bodyPart)> headShot;
    // A body part took damage from the player; the object is the one carrying the enemy AI.
    std::function<void(SceneObject& enemyAiObject)> playerHitEnemy;
};

// The hooks of this process: the kit and the game share one main thread.
KitHooks& kitHooks();

namespace hooks {
void playerHurt();
void playerFatal();
void headShot(SceneObject& bodyPart);
void playerHitEnemy(SceneObject& enemyAiObject);
}  // namespace hooks

}  // namespace sl
