#include "platform/kit/hooks.h"

namespace sl {

KitHooks& kitHooks() {
    static KitHooks hooks;
    return hooks;
}

namespace hooks {

void playerHurt() {
    if (auto& h = kitHooks().playerHurt) h();
}

void playerFatal() {
    if (auto& h = kitHooks().playerFatal) h();
}

void headShot(SceneObject& bodyPart) {
    if (auto& h = kitHooks().headShot) h(bodyPart);
}

void playerHitEnemy(SceneObject& enemyAiObject) {
    if (auto& h = kitHooks().playerHitEnemy) h(enemyAiObject);
}

}  // namespace hooks
}  // namespace sl
