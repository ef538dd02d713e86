/*
 * Polls both store flags every frame, so an unlock made while the scene is open shows on the next
 * tick.
 */
#include "_Scripts/EnvLocking.h"

#include "platform/store/store.h"

namespace game {
namespace {

void show(const sl::Ref<sl::SceneObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

void showLock(const std::string& key, const sl::Ref<sl::SceneObject>& locked,
              const sl::Ref<sl::SceneObject>& unlocked) {
    // Only exactly 1 opens an environment; 0 or 2 keeps it locked.
    const bool open = sl::Store::current().getInt(key) == 1;
    show(locked, !open);
    show(unlocked, open);
}

}  // namespace

void EnvLocking::frameTick() {
    showLock(setStringValue1, JungleLocked, JungleUnlocked);
    showLock(setStringValue2, MountLocked, MountUnlocked);
}

}  // namespace game
