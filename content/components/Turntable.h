#pragma once

#include "platform/core/component.h"

namespace sl::content {

// Turns its object slowly about the vertical axis: the showcase's pedestal.
class Turntable : public Component {
public:
    float degreesPerSecond = 18.0f;

protected:
    void frameTick() override;
};

}  // namespace sl::content
