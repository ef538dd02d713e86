#pragma once

#include "platform/core/engine.h"

namespace game {

// A turntable the player turns by dragging sideways; left alone it spins slowly.
class rotateCar : public sl::Component {
public:
    float sensitivity = 0;  // degrees a frame without a drag

protected:
    void frameTick() override;
};

}  // namespace game
