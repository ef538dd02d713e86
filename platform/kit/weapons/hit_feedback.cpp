/*
 * Stores when and how the latest hit landed and works out the marker's strength from the clock on
 * demand.
 */
#include "platform/kit/weapons/hit_feedback.h"

#include <algorithm>

#include "platform/core/engine.h"

namespace sl {

void HitFeedback::record(bool head) {
    lastHit_ = engine_.clock().time;
    lastHead_ = head;
    ++hits_;
    if (head) ++headHits_;
}

void HitFeedback::sceneReplaced() {
    lastHit_ = -1e9;
    lastHead_ = false;
    hits_ = headHits_ = 0;
}

float HitFeedback::markerStrength() const {
    const double since = engine_.clock().time - lastHit_;
    if (since < 0) return 0;
    // 0.1 s after a hit this gives 1 - 0.1 / 0.25 = 0.6.
    return std::clamp(1.0f - static_cast<float>(since) / kMarkerTime, 0.0f, 1.0f);
}

}  // namespace sl
