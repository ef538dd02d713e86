/*
 * Moves the player to this object's position and gives the body and the camera view the same yaw.
 */
#include "content/components/PlayerStart.h"

#include "platform/core/engine.h"
#include "platform/kit/kit_scene.h"
#include "platform/kit/player/camera_control.h"

namespace sl::content {

void PlayerStart::enabled() {
    SceneObject* player = kitscene::findPlayer(engine());
    if (!player) return;
    player->transform().setPosition(transform().position());
    // Pitch and roll are dropped, so a tilted start still leaves the player upright.
    const float yaw = transform().eulerAngles().y;
    player->transform().setRotation(Quat::euler(0, yaw, 0));
    if (CameraControl* view = kitscene::cameraControlOf(engine(), *player)) view->setView(yaw, 0);
}

}  // namespace sl::content
