/*
 * Draws the laid-out widgets of the canvases into an ImGui draw list. paint() flips each rectangle
 * from the layout's bottom-left origin to ImGui's top-left one and hands it to image(), text() or
 * slider() by the widget's dynamic type; other kinds draw nothing. A button appears only as a tint
 * on the Image of its own object. Textures and fonts come from objects held by reference, which
 * must outlive the painter.
 */
#include "platform/desktop/ui_painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/desktop/icon_painter.h"
#include "platform/desktop/sprite_textures.h"
#include "platform/desktop/ui_fonts.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace sl::desktop {
namespace {

Color times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The point where a ray from the centre at `angle` (clockwise from straight up) leaves the box.
ImVec2 edgePoint(ImVec2 min, ImVec2 max, float angle) {
    const ImVec2 c{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
    const float hw = (max.x - min.x) * 0.5f, hh = (max.y - min.y) * 0.5f;
    const float dx = std::sin(angle), dy = -std::cos(angle);
    // A ray parallel to a pair of sides never meets them, which the huge distance stands for; the
    // nearer hit wins. In a 100x50 box a quarter turn gives tx = 50 against ty = 1e9, so the point
    // is the middle of the right side.
    const float tx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e9f;
    const float ty = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e9f;
    const float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

// Maps a point of the box to 0..1 texture coordinates; the floor on the divisor avoids dividing by
// zero in a flat box.
ImVec2 uvOf(ImVec2 p, ImVec2 min, ImVec2 max) {
    return {(p.x - min.x) / std::max(max.x - min.x, 1e-6f),
            (p.y - min.y) / std::max(max.y - min.y, 1e-6f)};
}

// A clockwise sweep from twelve o'clock over `fill` of the turn: the cooldown look.
void radialFill(ImDrawList& list, ImVec2 min, ImVec2 max, float fill, ImU32 col,
                ImTextureID texture) {
    // A full turn takes 48 triangles and a quarter takes 12, so each spans at most 7.5 degrees of
    // the sweep.
    const int steps = std::max(2, static_cast<int>(std::ceil(fill * 48)));
    const float sweep = fill * 2.0f * std::numbers::pi_v<float>;
    const ImVec2 c{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
    // Plain colour samples the white pixel of the font atlas, so it can share a texture with the
    // text around it.
    const ImVec2 white = ImGui::GetIO().Fonts->TexUvWhitePixel;
    if (texture) list.PushTextureID(texture);
    // The reserved counts must match what is written: each PrimVtx adds one vertex and one index,
    // three per step. The texture is pushed before this, since changing it can start a new draw
    // command.
    list.PrimReserve(steps * 3, steps * 3);
    for (int i = 0; i < steps; ++i) {
        const ImVec2 a = edgePoint(min, max, sweep * i / steps);
        const ImVec2 b = edgePoint(min, max, sweep * (i + 1) / steps);
        for (ImVec2 p : {c, a, b})
            list.PrimVtx(p, texture ? uvOf(p, min, max) : white, col);
    }
    if (texture) list.PopTextureID();
}

}  // namespace

void UiPainter::paint(const Engine& engine, ImDrawList& list, Vec2 screen) {
    screenHeight_ = screen.y;
    for (Canvas* canvas : Canvas::inDrawOrder(engine)) {
        for (const Canvas::Placed& placed : canvas->layout(screen)) {
            const Widget::Rect& r = placed.rect;
            // Written as a negation so that NaN sizes are skipped as well as empty ones.
            if (!(r.w > 0 && r.h > 0)) continue;
            // On a 720-pixel-high screen a rectangle with y = 20 and h = 100 runs from 600 to 700
            // here.
            const ImVec2 min{r.x, screen.y - (r.y + r.h)}, max{r.x + r.w, screen.y - r.y};
            if (auto* i = dynamic_cast<const Image*>(placed.widget)) {
                image(list, *i, min, max);
            } else if (auto* t = dynamic_cast<const Text*>(placed.widget)) {
                const float px = t->fontSize * textScale(*t, *canvas, screen);
                text(list, t->text, min, max, px, t->bold, t->color, static_cast<int>(t->align));
            } else if (auto* s = dynamic_cast<const Slider*>(placed.widget)) {
                slider(list, *s, min, max);
            }
        }
    }
}

// Multiplies the local y scales from the widget up to, but not including, the canvas object, whose
// own scale is covered by scaleFor(). A canvas scale of 2 with one parent at 1.5 gives 3. A
// non-finite product becomes 0, which text() then refuses to draw.
float UiPainter::textScale(const Widget& w, const Canvas& canvas, Vec2 screen) const {
    float s = canvas.scaleFor(screen);
    for (const SceneObject* o = &w.object(); o && o != &canvas.object(); o = o->parent())
        s *= std::abs(o->transform().localScale().y);
    return std::isfinite(s) ? s : 0.0f;
}

void UiPainter::image(ImDrawList& list, const Image& image, ImVec2 min, ImVec2 max) {
    Color colour = image.color;
    if (const auto* b = image.object().getComponent<Button>()) colour = times(colour, b->tint());
    const Sprite& sprite = image.sprite;
    if (sprite) colour = times(colour, sprite->color);
    if (!(colour.a > 0)) return;

    const float fill = image.fill == Image::Fill::None ? 1.0f : image.drawnFill();
    if (fill <= 0) return;
    const ImU32 col = imColour(colour);
    ImVec2 clipMax = max, clipMin = min;
    if (image.fill == Image::Fill::Horizontal) clipMax.x = min.x + (max.x - min.x) * fill;
    // ImGui's y grows downwards, so moving the top edge makes the fill rise from the bottom: a box
    // from 100 to 200 at fill 0.25 starts at 175.
    if (image.fill == Image::Fill::Vertical) clipMin.y = max.y - (max.y - min.y) * fill;
    const bool radial = image.fill == Image::Fill::Radial && fill < 1;

    if (sprite && sprite->icon != Icon::None) {
        if (radial && sprite->icon == Icon::Ring) {
            // A ring fills along its own arc: the classic cooldown ring.
            const float side = std::min(max.x - min.x, max.y - min.y);
            const ImVec2 c{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
            // ImGui measures angles from three o'clock, clockwise on screen; a quarter turn back
            // starts the arc at twelve. Fill 0.25 then ends at three o'clock.
            const float start = -std::numbers::pi_v<float> * 0.5f;
            list.PathArcTo(c, side * 0.4f, start, start + fill * 2 * std::numbers::pi_v<float>);
            list.PathStroke(col, ImDrawFlags_None, side * 0.1f);
            return;
        }
        // The icon is laid out in the full box and only clipped, so a partial fill uncovers it
        // instead of squeezing it.
        list.PushClipRect(clipMin, clipMax, true);
        paintIcon(list, sprite->icon, min, max, colour);
        list.PopClipRect();
        return;
    }
    ImTextureID texture = textures_.get(sprite);
    if (radial) {
        radialFill(list, min, max, fill, col, texture);
    } else if (texture) {
        // Texture coordinates are cut along with the rectangle, which keeps the visible part at
        // its normal proportions.
        list.AddImage(texture, clipMin, clipMax, uvOf(clipMin, min, max), uvOf(clipMax, min, max),
                      col);
    } else {
        list.AddRectFilled(clipMin, clipMax, col);
    }
}

void UiPainter::slider(ImDrawList& list, const Slider& slider, ImVec2 min, ImVec2 max) {
    const float alpha = slider.interactable ? 1.0f : 0.5f;
    const float h = max.y - min.y, cy = (min.y + max.y) * 0.5f;
    const float track = std::max(h * 0.35f, 2.0f);
    const float t = slider.normalizedValue();
    const float x = min.x + (max.x - min.x) * t;
    list.AddRectFilled({min.x, cy - track * 0.5f}, {max.x, cy + track * 0.5f},
                       imColour(slider.trackColor, alpha), track * 0.5f);
    // At zero there is no filled stretch, and its rounded ends would have no width to sit in.
    if (t > 0)
        list.AddRectFilled({min.x, cy - track * 0.5f}, {x, cy + track * 0.5f},
                           imColour(slider.fillColor, alpha), track * 0.5f);
    list.AddCircleFilled({x, cy}, h * 0.45f, imColour(slider.handleColor, alpha));
}

void UiPainter::text(ImDrawList& list, const std::string& text, ImVec2 min, ImVec2 max,
                     float pixels, bool bold, Color colour, int align) const {
    if (text.empty() || !(pixels > 0.5f) || !(colour.a > 0)) return;
    ImFont* font = fonts_.pick(pixels, bold);
    // Relates the picked atlas size to the wanted one: 30 pixels drawn with the 40-pixel face give
    // 0.75. Wrapping takes this factor, while measuring and drawing take the pixel size.
    const float scale = pixels / font->FontSize;
    const float width = std::max(max.x - min.x, pixels);

    struct Line {
        const char* begin;
        const char* end;
        float width;
    };
    std::vector<Line> lines;
    const char* s = text.data();
    const char* end = text.data() + text.size();
    while (s < end) {
        const char* stop = font->CalcWordWrapPositionA(scale, s, end, width);
        // A word wider than the box overflows it whole rather than breaking in two.
        if (stop == s || (stop < end && *stop != ' ' && *stop != '\n' && stop[-1] != ' ')) {
            while (stop < end && *stop != ' ' && *stop != '\n')
                ++stop;
        }
        // Trailing blanks are left out of the measured width, or they would push centred and
        // right-aligned lines to the left.
        const char* lineEnd = stop;
        while (lineEnd > s && (lineEnd[-1] == ' ' || lineEnd[-1] == '\n'))
            --lineEnd;
        // A newline inside the stretch ends the line there.
        for (const char* c = s; c < lineEnd; ++c) {
            if (*c == '\n') {
                lineEnd = c;
                // The next round resumes just after the newline, so "Ammo\n12" gives two lines,
                // and two newlines in a row between words give an empty one.
                stop = c + 1;
                break;
            }
        }
        const float w = font->CalcTextSizeA(pixels, FLT_MAX, 0, s, lineEnd).x;
        lines.push_back({s, lineEnd, w});
        s = stop;
        // Blanks at a wrap are dropped so that the next line does not start indented.
        while (s < end && *s == ' ')
            ++s;
    }
    const float lineHeight = pixels * 1.15f;
    // Centres the whole block, then adds half the line gap to centre the glyphs within their line.
    // One 20-pixel line in a box from 100 to 140 has height 23 and starts at 120 - 11.5 + 1.5 =
    // 110.
    float y = (min.y + max.y) * 0.5f - lineHeight * static_cast<float>(lines.size()) * 0.5f +
              (lineHeight - pixels) * 0.5f;
    const ImU32 col = imColour(colour);
    for (const Line& l : lines) {
        float x = min.x;
        if (align == static_cast<int>(Text::Align::Center)) x = (min.x + max.x - l.width) * 0.5f;
        if (align == static_cast<int>(Text::Align::Right)) x = max.x - l.width;
        // Whole-pixel positions keep the glyphs from smearing across neighbouring pixels.
        list.AddText(font, pixels, {std::round(x), std::round(y)}, col, l.begin, l.end);
        y += lineHeight;
    }
}

}  // namespace sl::desktop
