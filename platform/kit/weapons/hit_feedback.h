#pragma once

#include "platform/core/service.h"

namespace sl {

class Engine;

// The player's own hits on living enemies, for the hit marker at the crosshair:
// engine.service<HitFeedback>(). The weapon records each hit; the HUD draws the marker while
// it is fresh (a head shot in its own colour) and tests read the counts.
class HitFeedback : public Service {
public:
    static constexpr float kMarkerTime = 0.25f;  // seconds a marker stays up

    explicit HitFeedback(Engine& engine) : engine_(engine) {}

    void record(bool head);
    // 1 just after a hit, falling to 0 after kMarkerTime of scaled time; 0 before any hit.
    float markerStrength() const;
    bool lastWasHead() const { return lastHead_; }
    int hits() const { return hits_; }
    int headHits() const { return headHits_; }

    void sceneReplaced() override;

private:
    Engine& engine_;
    double lastHit_ = -1e9;
    bool lastHead_ = false;
    int hits_ = 0;
    int headHits_ = 0;
};

}  // namespace sl
