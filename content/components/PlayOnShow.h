#pragma once

#include <string>

#include "platform/core/component.h"

namespace sl::content {

// Plays a clip of the animation player on its object whenever the object is shown: a panel
// pops in with "enter", which also undoes the pose its "exit" clip left when it was closed.
class PlayOnShow : public Component {
public:
    std::string clip = "enter";

protected:
    void enabled() override;
};

}  // namespace sl::content
