#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"

namespace sl {
class Button;
class Image;
class SceneObject;
}  // namespace sl

// Building screens out of the widget kit: every piece is a child of a canvas or of another
// widget, placed in reference pixels (1280 x 720) from an anchor of its parent. Buttons are
// made for thumbs: none is smaller than kMinTouch on a side.
namespace sl::content::ui {

constexpr float kMinTouch = 48.0f;

namespace anchor {
constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTop{0.5f, 1.0f};
constexpr Vec2 kBottom{0.5f, 0.0f};
constexpr Vec2 kLeft{0.0f, 0.5f};
constexpr Vec2 kRight{1.0f, 0.5f};
constexpr Vec2 kTopLeft{0.0f, 1.0f};
constexpr Vec2 kTopRight{1.0f, 1.0f};
constexpr Vec2 kBottomLeft{0.0f, 0.0f};
constexpr Vec2 kBottomRight{1.0f, 0.0f};
}  // namespace anchor

// The translucent dark of HUD panels.
Color panelColour();

// A layout box filling its parent (a group of widgets shown and hidden together).
SceneObject& group(SceneObject& parent, std::string name);
// A layout box of `size` centred `position` from `at`.
SceneObject& box(SceneObject& parent, std::string name, Vec2 at, Vec2 position, Vec2 size);
// A flat (or sprite) panel.
Image& panel(SceneObject& parent, std::string name, Vec2 at, Vec2 position, Vec2 size,
             Color colour = panelColour());
// A full-screen backdrop.
Image& backdrop(SceneObject& parent, std::string name, Color colour);
Text& label(SceneObject& parent, std::string name, std::string text, Vec2 at, Vec2 position,
            Vec2 size, float fontSize = 28, Text::Align align = Text::Align::Center,
            Color colour = Color::white());
// A pressable button with its caption (and an icon left of it when given).
Button& button(SceneObject& parent, std::string name, std::string caption, Vec2 at, Vec2 position,
               Vec2 size, unsigned colour, Icon icon = Icon::None);
// A round icon button without a caption.
Button& iconButton(SceneObject& parent, std::string name, Icon icon, Vec2 at, Vec2 position,
                   float size, unsigned colour);
Image& icon(SceneObject& parent, std::string name, Icon icon, Vec2 at, Vec2 position, Vec2 size,
            Color colour = Color::white());
// A sprite made once per name and shared.
Sprite sprite(const std::string& name, Color colour, Icon icon = Icon::None);

}  // namespace sl::content::ui
