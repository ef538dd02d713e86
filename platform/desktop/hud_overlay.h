#pragma once

#include <imgui.h>

#include "platform/core/math.h"
#include "platform/desktop/view_math.h"

namespace sl {
class Engine;
}

namespace sl::desktop {

class TouchControls;
class UiPainter;

// The HUD drawn from the kit's state rather than from widgets: markers floating over enemies
// and objectives (pinned to the screen's edge when off screen), the damage-direction arrows
// round the crosshair, and the on-screen touch controls.
class HudOverlay {
public:
    explicit HudOverlay(const UiPainter& painter) : painter_(painter) {}

    void paintMarkers(const Engine& engine, ImDrawList& list, Vec2 screen) const;
    void paintDamage(const Engine& engine, ImDrawList& list, Vec2 screen) const;
    void paintTouch(const TouchControls& touch, ImDrawList& list, Vec2 screen) const;
    // The hit marker: four short strokes round the crosshair after each of the player's hits,
    // red for a head shot.
    void paintHitMarker(const Engine& engine, ImDrawList& list, Vec2 screen) const;

    // Where an off-screen marker is pinned: on the screen's edge, inset by `inset` pixels, in
    // the direction of the point (behind the camera the direction turns round). ImGui space.
    static ImVec2 pinToEdge(Vec2 viewport, bool inFront, Vec2 screen, float inset);

private:
    const UiPainter& painter_;
};

}  // namespace sl::desktop
