#pragma once

#include "platform/core/component.h"

namespace sl::content {

// A mode's start point: when its object is shown, the player is moved to it and turned the
// way it faces. Numbered levels move the player again to their own start (Level_Managment);
// the facing stays.
class PlayerStart : public Component {
protected:
    void enabled() override;
};

}  // namespace sl::content
