#include "_Scripts/CrosssHairTransform.h"

#include "platform/kit/layers.h"
#include "platform/kit/weapons/weapon_behaviour.h"
#include "platform/media/animation_player.h"
#include "platform/physics/physics_world.h"

namespace game {

void CrosssHairTransform::firstFrame() {
    // No camera in the scene leaves the crosshair as authored; the scene is expected to have one.
    if (sl::SceneObject* main = engine().findWithTag("MainCamera")) {
        cam = main->getComponent<sl::Camera>();
    }
}

bool CrosssHairTransform::firstHit(sl::RaycastHit& hit) {
    // With a weapon in hand the crosshair asks what its shot would meet first, so an enemy
    // behind cover that takes the bullets does not light it.
    if (!weapons) weapons = engine().findComponent<sl::WeaponsManager>();
    if (sl::WeaponsManager* manager = weapons.get()) {
        if (sl::WeaponBehaviour* weapon = manager->current()) return weapon->firstHitOfAim(hit);
    }
    sl::Vec3 origin;
    sl::Vec3 direction;
    cam->viewportRay({0.5f, 0.5f}, origin, direction);
    return sl::PhysicsWorld::of(engine()).raycast(origin, direction, hit, kRange,
                                                  sl::kPlayerShotMask);
}

void CrosssHairTransform::frameTick() {
    if (!cam) return;
    sl::RaycastHit hit;
    if (!firstHit(hit)) return;
    auto* player = object().getComponent<sl::AnimationPlayer>();
    if (!player) throw sl::MissingReference("CrosssHairTransform needs an AnimationPlayer");
    const bool flesh = hit.object && hit.object->compareTag("Flesh");
    player->play(flesh ? "crosshair" : "crosshairout");
}

}  // namespace game
