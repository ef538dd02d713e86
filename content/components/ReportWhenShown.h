#pragma once

#include "platform/core/component.h"

namespace sl::content {

// Reports a mission's start or result to the analytics manager when its object is shown:
// on the mission director (started), the fail panel (failed) and the level-complete panel
// (completed). The controller re-shows the fail panel every frame while the player is down;
// only the first showing is a new result.
class ReportWhenShown : public Component {
public:
    enum class Event { LevelStarted, LevelFailed, LevelCompleted };
    Event event = Event::LevelStarted;

protected:
    void enabled() override;
};

}  // namespace sl::content
