#pragma once

#include <functional>

#include "platform/core/service.h"

namespace sl {

class Engine;
class SceneObject;

// The places where the kit calls into the game. The game installs them on its engine when its
// gameplay scene starts; an empty hook is skipped, so the kit runs on its own in tests and the
// arena.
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

// One engine's hooks. Every engine starts with none.
class KitHookService : public Service {
public:
    explicit KitHookService(Engine&) {}
    KitHooks hooks;
};

KitHooks& kitHooks(Engine& engine);
// The current engine's hooks (see Engine::current()); throws MissingReference when no engine
// exists.
KitHooks& kitHooks();

// The kit's calls: the ones given a scene object reach that object's engine, the others the
// current engine (the one whose component is calling).
namespace hooks {
void playerHurt();
void playerFatal();
void playerHurt(Engine& engine);
void playerFatal(Engine& engine);
void headShot(SceneObject& bodyPart);
void playerHitEnemy(SceneObject& enemyAiObject);
}  // namespace hooks

}  // namespace sl
