/*
 * Shows the map and then turns the player at every enable; a missing map, start point or player
 * just skips its part.
 */
#include "content/components/MissionMap.h"

#include "platform/core/engine.h"
#include "platform/kit/kit_scene.h"
#include "platform/kit/player/camera_control.h"

namespace sl::content {

void MissionMap::enabled() {
    if (map) map->setActive(true);
    faceStart();
}

void MissionMap::disabled() {
    // While the scene is torn down the map goes with it anyway.
    if (map && !object().isPendingDestroy()) map->setActive(false);
}

void MissionMap::faceStart() {
    if (!startPoint) return;
    SceneObject* player = kitscene::findPlayer(engine());
    if (!player) return;
    // Only the yaw is taken, so a tilted start point cannot tip the player over.
    const float yaw = startPoint->transform().eulerAngles().y;
    player->transform().setRotation(Quat::euler(0, yaw, 0));
    if (CameraControl* view = kitscene::cameraControlOf(engine(), *player)) view->setView(yaw, 0);
}

}  // namespace sl::content
