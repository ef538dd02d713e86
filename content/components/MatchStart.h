#pragma once

#include "platform/core/component.h"

namespace sl::content {

// Starts a match that no population controller starts (the war zone, the trigger waves):
// the match counters are 0 on its first frame, so the HUD's kills and the spawners' counts
// begin afresh.
class MatchStart : public Component {
protected:
    void firstFrame() override;
};

}  // namespace sl::content
