#pragma once

#include <imgui.h>

#include "platform/core/math.h"
#include "platform/ui/widget.h"

namespace sl {
class Canvas;
class Engine;
class Image;
class Slider;
class Text;
}  // namespace sl

namespace sl::desktop {

class SpriteTextures;
class UiFonts;

// Paints the engine's canvases with ImGui's draw lists, in canvas sort order, each widget in
// its laid-out rectangle: images (flat panels, icons, textures; filled in part), texts in the
// game's font scaled with the canvas, sliders, and buttons through the image they tint.
class UiPainter {
public:
    UiPainter(const UiFonts& fonts, SpriteTextures& textures)
        : fonts_(fonts), textures_(textures) {}

    void paint(const Engine& engine, ImDrawList& list, Vec2 screen);

    // Text laid out in `box` (ImGui space): wrapped at its width, aligned, centred vertically.
    void text(ImDrawList& list, const std::string& text, ImVec2 min, ImVec2 max, float pixels,
              bool bold, Color colour, int align) const;

private:
    void image(ImDrawList& list, const Image& image, ImVec2 min, ImVec2 max);
    void slider(ImDrawList& list, const Slider& slider, ImVec2 min, ImVec2 max);
    // Screen pixels per reference pixel for the widget's text: the canvas's scale with the
    // transform scales in between (a pulsing label grows with its pulse).
    float textScale(const Widget& w, const Canvas& canvas, Vec2 screen) const;

    const UiFonts& fonts_;
    SpriteTextures& textures_;
    float screenHeight_ = 720;
};

}  // namespace sl::desktop
