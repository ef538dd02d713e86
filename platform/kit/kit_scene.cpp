/*
 * Looks up the main camera, the player and the player's camera control, keeping the last answer of
 * each in a function-local static. Those statics are shared by all engines, so an entry is reused
 * only after usable() confirms its engine and state.
 */
#include "platform/kit/kit_scene.h"

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/kit/player/camera_control.h"
#include "platform/kit/player/player_character.h"

namespace sl::kitscene {
namespace {

template <class T>
bool usable(const Ref<T>& cached, const Engine& engine) {
    T* t = cached.get();
    return t && t->isActiveAndEnabled() && &t->engine() == &engine;
}

}  // namespace

Camera* mainCamera(const Engine& engine) {
    static Ref<Camera> cached;
    // The tag is checked again because it may change while the camera stays enabled.
    if (usable(cached, engine) && cached->object().compareTag("MainCamera")) return cached.get();
    cached.reset();
    for (SceneObject* o : engine.findObjectsWithTag("MainCamera")) {
        if (auto* camera = o->getComponent<Camera>(); camera && camera->isActiveAndEnabled()) {
            cached = camera;
            break;
        }
    }
    return cached.get();
}

SceneObject* findPlayer(const Engine& engine) {
    static Ref<PlayerCharacter> cached;
    if (!usable(cached, engine)) cached = engine.findComponent<PlayerCharacter>();
    // With no component found, the lookup by tag runs again on each call, uncached.
    if (PlayerCharacter* c = cached.get()) return &c->object();
    return engine.findWithTag("Player");
}

CameraControl* cameraControlOf(const Engine& engine, const SceneObject& player) {
    static Ref<CameraControl> cached;
    if (usable(cached, engine) && cached->player.get() == &player) return cached.get();
    cached.reset();
    // The main camera's own control is tried first, which spares the walk over all controls.
    if (Camera* camera = mainCamera(engine)) {
        auto* control = camera->object().getComponent<CameraControl>();
        if (control && control->player.get() == &player) cached = control;
    }
    if (!cached) {
        for (CameraControl* control : engine.findComponents<CameraControl>()) {
            if (control->player.get() == &player) {
                cached = control;
                break;
            }
        }
    }
    return cached.get();
}

}  // namespace sl::kitscene
