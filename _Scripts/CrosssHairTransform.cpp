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

sl::WeaponBehaviour* CrosssHairTransform::weaponInHand() {
    if (!weapons) weapons = engine().findComponent<sl::WeaponsManager>();
    sl::WeaponsManager* manager = weapons.get();
    return manager ? manager->current() : nullptr;
}

void CrosssHairTransform::frameTick() {
    if (!cam) return;
    // With a weapon in hand the crosshair asks what its shots would meet first.
    sl::WeaponBehaviour* weapon = weaponInHand();
    sl::RaycastHit hit;
    bool landed = false;
    if (weapon) {
        landed = weapon->firstHitOfAim(hit);
    } else {
        sl::Vec3 origin;
        sl::Vec3 direction;
        cam->viewportRay({0.5f, 0.5f}, origin, direction);
        landed = sl::PhysicsWorld::of(engine()).raycast(origin, direction, hit, kRange,
                                                        sl::kPlayerShotMask);
    }
    if (!landed) return;
    auto* player = object().getComponent<sl::AnimationPlayer>();
    if (!player) throw sl::MissingReference("CrosssHairTransform needs an AnimationPlayer");
    auto flesh = [](const sl::RaycastHit& h) { return h.object && h.object->compareTag("Flesh"); };
    bool red = flesh(hit);
    // A body that takes the aim line while cover takes most shots (a head peeking over a
    // wall) does not light it.
    if (red && weapon)
        red = weapon->shareOfShotsMeeting(flesh) >= sl::WeaponBehaviour::kLikelyShare;
    player->play(red ? "crosshair" : "crosshairout");
}

}  // namespace game
