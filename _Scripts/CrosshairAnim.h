#pragma once

#include "platform/core/engine.h"
#include "platform/kit/player/player_input.h"

namespace game {

// Opens the crosshair while the player moves ("ZoomIn") and closes it while the player stands
// still ("ZoomOut"). The clip is named every frame; the player lets a playing clip go on.
class CrosshairAnim : public sl::Component {
public:
    sl::Ref<sl::SceneObject> _crosshair;
    sl::Ref<sl::PlayerInput> _input;

protected:
    void frameTick() override;
};

}  // namespace game
