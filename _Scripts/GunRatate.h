#pragma once

#include "platform/core/engine.h"

namespace game {

// A turntable that spins its object about its own up axis at a steady rate per frame.
class GunRatate : public sl::Component {
public:
    float speed = 0.5f;  // degrees a frame

protected:
    void frameTick() override;
};

}  // namespace game
