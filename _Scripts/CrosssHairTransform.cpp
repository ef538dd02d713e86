#include "_Scripts/CrosssHairTransform.h"

#include "platform/media/animation_player.h"
#include "platform/physics/physics_world.h"

namespace game {

void CrosssHairTransform::firstFrame() {
    // No camera in the scene leaves the crosshair as authored; the scene is expected to have one.
    if (sl::SceneObject* main = engine().findWithTag("MainCamera")) {
        cam = main->getComponent<sl::Camera>();
    }
}

void CrosssHairTransform::frameTick() {
    if (!cam) return;
    sl::Vec3 origin;
    sl::Vec3 direction;
    cam->viewportRay({0.5f, 0.5f}, origin, direction);
    sl::RaycastHit hit;
    if (!sl::PhysicsWorld::of(engine()).raycast(origin, direction, hit, kRange)) return;
    auto* player = object().getComponent<sl::AnimationPlayer>();
    if (!player) throw sl::MissingReference("CrosssHairTransform needs an AnimationPlayer");
    const bool flesh = hit.object && hit.object->compareTag("Flesh");
    player->play(flesh ? "crosshair" : "crosshairout");
}

}  // namespace game
