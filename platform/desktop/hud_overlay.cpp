/*
 * Markers, damage arrows, the hit cross and the touch controls are drawn straight into an ImGui
 * draw list from state read anew at every call; nothing is kept between frames. Marker and touch
 * positions arrive with y growing upwards and are flipped on the way to ImGui, whose y grows
 * downwards. Markers, arrows and the cross are sized for a screen 720 pixels high and scaled from
 * there, while the touch controls supply their own scale.
 */
#include "platform/desktop/hud_overlay.h"

#include <algorithm>
#include <cmath>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/desktop/icon_painter.h"
#include "platform/desktop/scene_renderer.h"
#include "platform/desktop/touch_controls.h"
#include "platform/desktop/ui_painter.h"
#include "platform/kit/hud/damage_indicator.h"
#include "platform/kit/hud/world_marker.h"
#include "platform/kit/weapons/hit_feedback.h"

namespace sl::desktop {
namespace {

ImVec2 toIm(Vec2 p, Vec2 screen) {
    return {p.x, screen.y - p.y};
}

// A triangle pointing along `dir` (ImGui space, unit length) with its tip at `tip`.
void arrowHead(ImDrawList& list, ImVec2 tip, ImVec2 dir, float size, ImU32 col) {
    // The normal to `dir` spreads the base to 0.6 of `size` on each side, so the head is 1.2 times
    // as wide as it is long.
    const ImVec2 side{-dir.y, dir.x};
    const ImVec2 back{tip.x - dir.x * size, tip.y - dir.y * size};
    list.AddTriangleFilled(tip, {back.x + side.x * size * 0.6f, back.y + side.y * size * 0.6f},
                           {back.x - side.x * size * 0.6f, back.y - side.y * size * 0.6f}, col);
}

}  // namespace

ImVec2 HudOverlay::pinToEdge(Vec2 viewport, bool inFront, Vec2 screen, float inset) {
    Vec2 d = viewport - Vec2{0.5f, 0.5f};
    // A point behind the camera projects mirrored through the centre, so its direction is turned
    // back.
    if (!inFront) d = d * -1.0f;
    if (d.length() < 1e-4f) d = {0, -1};  // straight behind: show it at the bottom
    // Scale the direction until it meets the inset rectangle.
    const float hw = screen.x * 0.5f - inset, hh = screen.y * 0.5f - inset;
    // Viewport units become pixels; without this the direction would be skewed on a wide screen.
    const float dx = d.x * screen.x, dy = d.y * screen.y;
    // The side reached first wins. At 1280 by 720 with inset 36, viewport (1.5, 0.5) gives t = 604
    // / 1280 and lands at (1244, 360); an axis with no offset gets a huge factor and drops out.
    const float tx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e9f;
    const float ty = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e9f;
    const float t = std::min(tx, ty);
    return {screen.x * 0.5f + dx * t, screen.y * 0.5f - dy * t};
}

void HudOverlay::paintMarkers(const Engine& engine, ImDrawList& list, Vec2 screen) const {
    const float s = screen.y / 720.0f;
    for (const WorldMarker::View& v : WorldMarker::all(engine)) {
        const ImU32 col = imColour(v.colour);
        const Vec2 px{v.viewport.x * screen.x, v.viewport.y * screen.y};
        const bool onScreen = v.inFront && v.viewport.x > 0.02f && v.viewport.x < 0.98f &&
                              v.viewport.y > 0.02f && v.viewport.y < 0.98f;
        // On a screen 720 pixels high the arrow is 18 pixels long up to distance 12, 9 at 24 and 8
        // from 27 onwards.
        if (onScreen) {
            // Smaller with distance, but never lost.
            const float size =
                std::clamp(18.0f * s * 12.0f / std::max(v.distance, 1.0f), 8.0f * s, 18.0f * s);
            const ImVec2 tip = toIm(px, screen);
            // Pointing down puts the tip on the target and the body above it, with the label over
            // that.
            arrowHead(list, tip, {0, 1}, size, col);
            if (!v.marker->label.empty()) {
                const float w = 300 * s;
                painter_.text(list, v.marker->label, {tip.x - w * 0.5f, tip.y - size * 3.2f},
                              {tip.x + w * 0.5f, tip.y - size * 1.2f}, 18 * s, true, v.colour, 1);
            }
            continue;
        }
        const ImVec2 at = pinToEdge(v.viewport, v.inFront, screen, 36 * s);
        ImVec2 dir{at.x - screen.x * 0.5f, at.y - screen.y * 0.5f};
        const float l = std::sqrt(dir.x * dir.x + dir.y * dir.y);
        if (l < 1e-3f) continue;
        dir = {dir.x / l, dir.y / l};
        list.AddCircleFilled(at, 9 * s, col);
        // The base lies 22 - 12 = 10 units out, just clear of the disc of radius 9.
        arrowHead(list, {at.x + dir.x * 22 * s, at.y + dir.y * 22 * s}, dir, 12 * s, col);
    }
}

void HudOverlay::paintDamage(const Engine& engine, ImDrawList& list, Vec2 screen) const {
    DamageIndicator* indicator = DamageIndicator::current();
    // The current indicator is global, so one belonging to another engine is ignored.
    if (!indicator || &indicator->engine() != &engine) return;
    Camera* camera = viewCamera(engine);
    if (!camera) return;
    const float s = screen.y / 720.0f;
    const ImVec2 c{screen.x * 0.5f, screen.y * 0.5f};
    const float radius = 110 * s;
    for (const DamageIndicator::Indicator& i : indicator->indicators()) {
        const float strength = i.strength();
        if (strength <= 0) continue;
        const float b = DamageIndicator::bearing(i, camera->transform()) * kDegToRad;
        if (!std::isfinite(b)) continue;
        // Bearing 0 points up and grows clockwise: 90 degrees gives (1, 0), the right of the
        // screen.
        const ImVec2 dir{std::sin(b), -std::cos(b)};
        const ImU32 col = imColour(i.colour, strength);
        // ImGui measures angles from the right, so a quarter turn is taken off; 0.35 radians each
        // way makes an arc of about 40 degrees.
        const float a0 = b - 0.35f - 1.5707963f, a1 = b + 0.35f - 1.5707963f;
        list.PathArcTo(c, radius, a0, a1, 12);
        list.PathStroke(col, ImDrawFlags_None, 7 * s);
        arrowHead(list, {c.x + dir.x * (radius + 26 * s), c.y + dir.y * (radius + 26 * s)}, dir,
                  18 * s, col);
    }
}

void HudOverlay::paintHitMarker(const Engine& engine, ImDrawList& list, Vec2 screen) const {
    const HitFeedback* hits = engine.findService<HitFeedback>();
    if (!hits) return;
    const float strength = hits->markerStrength();
    if (strength <= 0) return;
    const float s = screen.y / 720.0f;
    const ImVec2 c{screen.x * 0.5f, screen.y * 0.5f};
    const Color colour = hits->lastWasHead() ? Color(1.0f, 0.25f, 0.2f, 1) : Color(1, 1, 1, 1);
    const ImU32 col = imColour(colour, strength);
    const ImU32 shade = imColour({0, 0, 0, 0.6f}, strength);
    const float inner = 10 * s, outer = (hits->lastWasHead() ? 24 : 20) * s;
    // These diagonals are not unit length, so an inner value of 10 starts about 14 pixels from the
    // centre at scale 1.
    for (const ImVec2 d : {ImVec2{1, 1}, ImVec2{-1, 1}, ImVec2{1, -1}, ImVec2{-1, -1}}) {
        const ImVec2 a{c.x + d.x * inner, c.y + d.y * inner};
        const ImVec2 b{c.x + d.x * outer, c.y + d.y * outer};
        // The wider dark line goes first and leaves a rim of 1.25 units along each side of the
        // coloured one.
        list.AddLine(a, b, shade, 6 * s);
        list.AddLine(a, b, col, 3.5f * s);
    }
}

void HudOverlay::paintTouch(const TouchControls& touch, ImDrawList& list, Vec2 screen) const {
    const float s = touch.scale();
    // The player's opacity setting, relative to the look the controls were drawn for.
    const float fade = touch.opacity / TouchControls::kDefaultOpacity;
    // An opacity above the default could push the stronger values past 1, hence the cap.
    auto alpha = [fade](float a) { return std::min(a * fade, 1.0f); };
    // The stick appears under the thumb, wherever it lands on the left half.
    if (touch.stickActive()) {
        const auto base = touch.stickBase();
        list.AddCircleFilled(toIm(base.centre, screen), base.radius,
                             imColour({0, 0, 0, alpha(0.3f)}));
        list.AddCircle(toIm(base.centre, screen), base.radius, imColour({1, 1, 1, alpha(0.55f)}), 0,
                       3 * s);
        list.AddCircleFilled(toIm(touch.stickKnob(), screen), base.radius * 0.42f,
                             imColour({1, 1, 1, alpha(0.75f)}));
    }

    struct Look {
        TouchControls::Button button;
        Icon icon;
        const char* label;
    };
    static constexpr Look kLooks[] = {
        {TouchControls::Button::Fire, Icon::Crosshair, "FIRE"},
        {TouchControls::Button::Aim, Icon::Ring, "AIM"},
        {TouchControls::Button::Reload, Icon::Restart, "RELOAD"},
        {TouchControls::Button::Grenade, Icon::Bolt, "GRENADE"},
        {TouchControls::Button::Use, Icon::Check, "USE"},
    };
    for (const Look& l : kLooks) {
        if (!touch.shown(l.button)) continue;  // the game's HUD has its own control there
        const auto circle = touch.button(l.button);
        // Aim stays lit while toggled on, even with no finger on it.
        const bool on =
            touch.held(l.button) || (l.button == TouchControls::Button::Aim && touch.aimToggled());
        const ImVec2 c = toIm(circle.centre, screen);
        const float r = circle.radius;
        list.AddCircleFilled(c, r, imColour({0.05f, 0.06f, 0.07f, alpha(on ? 0.75f : 0.45f)}));
        list.AddCircle(c, r, imColour(Color::white(), alpha(on ? 0.95f : 0.6f)), 0, 2.5f * s);
        // Icon and label share the circle: at radius 40 the icon spans from 16.5 above the centre
        // to 5.5 below, and the label from 12 to 28 below.
        const float icon = r * 0.55f;
        paintIcon(list, l.icon, {c.x - icon * 0.5f, c.y - icon * 0.75f},
                  {c.x + icon * 0.5f, c.y + icon * 0.25f}, Color(1, 1, 1, alpha(0.9f)));
        painter_.text(list, l.label, {c.x - r, c.y + r * 0.3f}, {c.x + r, c.y + r * 0.7f},
                      std::max(13 * s, r * 0.28f), true, Color(1, 1, 1, alpha(0.85f)), 1);
    }
}

}  // namespace sl::desktop
