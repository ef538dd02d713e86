/*
 * Finds the hooks kept by an engine's service and calls the requested one, passing over it when it
 * is empty.
 */
#include "platform/kit/hooks.h"

#include "platform/core/engine.h"

namespace sl {

KitHooks& kitHooks(Engine& engine) {
    return engine.service<KitHookService>().hooks;
}

KitHooks& kitHooks() {
    return kitHooks(Engine::require());
}

namespace hooks {

void playerHurt() {
    playerHurt(Engine::require());
}

void playerFatal() {
    playerFatal(Engine::require());
}

void playerHurt(Engine& engine) {
    // Calling an empty std::function throws, hence the test; the reference runs the installed hook
    // itself and not a copy.
    if (auto& h = kitHooks(engine).playerHurt) h();
}

void playerFatal(Engine& engine) {
    if (auto& h = kitHooks(engine).playerFatal) h();
}

void headShot(SceneObject& bodyPart) {
    if (auto& h = kitHooks(bodyPart.engine()).headShot) h(bodyPart);
}

void playerHitEnemy(SceneObject& enemyAiObject) {
    if (auto& h = kitHooks(enemyAiObject.engine()).playerHitEnemy) h(enemyAiObject);
}

}  // namespace hooks
}  // namespace sl
