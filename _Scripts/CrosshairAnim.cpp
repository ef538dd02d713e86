/*
 * Picks the crosshair clip from the move input on every frame; any non-zero axis counts as moving,
 * without a dead zone.
 */
#include "_Scripts/CrosshairAnim.h"

#include "platform/media/animation_player.h"

namespace game {

void CrosshairAnim::frameTick() {
    const sl::Vec2 move = _input->moveInput();
    auto* player = _crosshair->getComponent<sl::AnimationPlayer>();
    if (!player) throw sl::MissingReference("CrosshairAnim: the crosshair has no AnimationPlayer");
    player->play(move.x != 0 || move.y != 0 ? "ZoomIn" : "ZoomOut");
}

}  // namespace game
