#pragma once

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace sl::content {

// Hides its own object a moment after it is shown: the head-shot icon, a blast's fireball.
// Shown again, it counts from the start again.
class HideAfterDelay : public Component {
public:
    float delay = 0.8f;  // scaled seconds

protected:
    void enabled() override;

private:
    Routine hide();
};

}  // namespace sl::content
