#pragma once

#include <cstdint>

#include "platform/core/component.h"

namespace sl::content {

// On a screen button: presses it when the frame's input asks for its action, so the use key
// reaches the objective button and the pause key the pause and resume buttons, exactly as a
// tap would. It answers only while its button is shown, and not in the frame it was shown in:
// the key that paused must not also press the resume button that the pause brought up.
class ActionButton : public Component {
public:
    enum class Action { Use, Pause };
    Action action = Action::Use;

protected:
    void enabled() override;
    void frameTick() override;

private:
    std::int64_t shownInFrame_ = -1;
};

}  // namespace sl::content
