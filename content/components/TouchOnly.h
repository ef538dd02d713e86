#pragma once

#include "platform/core/component.h"

namespace sl::content {

// Shows the object's children (the HUD's touch buttons) only while the player plays by touch,
// so that they do not cover the view of a keyboard, mouse or gamepad player.
class TouchOnly : public Component {
protected:
    void firstFrame() override { frameTick(); }
    void frameTick() override;
};

}  // namespace sl::content
