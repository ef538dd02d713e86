/*
 * Builds interface pieces by creating a child object, adding its widget component, then placing it
 * from an anchor of the parent or stretching it. Buttons are composed from the smaller helpers: a
 * face image, with an icon and a label as children that let the pointer through to it. Sprites are
 * shared by name, so pieces using the same one differ by tint.
 */
#include "content/widgets.h"

#include <algorithm>

#include "content/palette.h"
#include "platform/core/object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/widget.h"

namespace sl::content::ui {

Color panelColour() {
    return Color::hex(palette::kHudPanel, palette::kHudPanelAlpha);
}

// The name alone is the key: once it is registered, the colour and icon of later calls are
// ignored, so two looks need two names.
Sprite sprite(const std::string& name, Color colour, Icon icon) {
    if (Sprite known = Sprites::get(name)) return known;
    Sprite made = makeSprite(name, colour, icon);
    Sprites::add(made);
    return made;
}

SceneObject& group(SceneObject& parent, std::string name) {
    SceneObject& o = parent.createChild(std::move(name));
    o.addComponent<Widget>().stretch();
    return o;
}

SceneObject& box(SceneObject& parent, std::string name, Vec2 at, Vec2 position, Vec2 size) {
    SceneObject& o = parent.createChild(std::move(name));
    o.addComponent<Widget>().place(at, position, size);
    return o;
}

Image& panel(SceneObject& parent, std::string name, Vec2 at, Vec2 position, Vec2 size,
             Color colour) {
    SceneObject& o = parent.createChild(std::move(name));
    auto& image = o.addComponent<Image>();
    image.place(at, position, size);
    image.color = colour;
    return image;
}

Image& backdrop(SceneObject& parent, std::string name, Color colour) {
    SceneObject& o = parent.createChild(std::move(name));
    auto& image = o.addComponent<Image>();
    image.stretch();
    image.color = colour;
    return image;
}

Text& label(SceneObject& parent, std::string name, std::string text, Vec2 at, Vec2 position,
            Vec2 size, float fontSize, Text::Align align, Color colour) {
    SceneObject& o = parent.createChild(std::move(name));
    auto& t = o.addComponent<Text>();
    t.place(at, position, size);
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.align = align;
    t.color = colour;
    // Labels explain; only buttons and panels catch the pointer.
    t.raycastTarget = false;
    return t;
}

Image& icon(SceneObject& parent, std::string name, Icon glyph, Vec2 at, Vec2 position, Vec2 size,
            Color colour) {
    SceneObject& o = parent.createChild(std::move(name));
    auto& image = o.addComponent<Image>();
    image.place(at, position, size);
    // The shared sprite is white, so one per glyph serves every tint set through the image's
    // colour.
    image.sprite = sprite(std::string("icon ") + iconName(glyph), Color::white(), glyph);
    image.color = colour;
    image.raycastTarget = false;
    return image;
}

// The parameter is called glyph because the header's name for it would hide the icon function
// called below.
Button& button(SceneObject& parent, std::string name, std::string caption, Vec2 at, Vec2 position,
               Vec2 size, unsigned colour, Icon glyph) {
    // Raised before any layout, so the face, icon and text all follow the enlarged size.
    size = {std::max(size.x, kMinTouch), std::max(size.y, kMinTouch)};
    SceneObject& o = parent.createChild(std::move(name));
    auto& face = o.addComponent<Image>();
    face.place(at, position, size);
    face.color = Color::hex(colour, 0.92f);
    auto& b = o.addComponent<Button>();
    // The image and the button are separate components on one object, so both get the same
    // rectangle.
    b.place(at, position, size);
    float textLeft = 0;
    if (glyph != Icon::None) {
        // On a 160 x 60 button the side is min(48, 40) = 40, centred 30 from the left edge, so the
        // icon spans 10 to 50 and textLeft becomes 50.
        const float side = std::min(size.y - 12, 40.0f);
        icon(o, "Icon", glyph, anchor::kLeft, {side * 0.5f + 10, 0}, {side, side});
        textLeft = side + 10;
    }
    if (!caption.empty()) {
        // Shifting by half of textLeft and narrowing by all of it centres the text in the space
        // left: on that button it is 98 wide, from 56 to 154, at size 27.
        Text& t = label(o, "Label", std::move(caption), anchor::kCentre, {textLeft * 0.5f, 0},
                        {size.x - textLeft - 12, size.y - 8}, std::min(30.0f, size.y * 0.45f));
        t.bold = true;
    }
    return b;
}

Button& iconButton(SceneObject& parent, std::string name, Icon glyph, Vec2 at, Vec2 position,
                   float size, unsigned colour) {
    // A size of 40 becomes 48 here, and the glyph 26.4.
    size = std::max(size, kMinTouch);
    SceneObject& o = parent.createChild(std::move(name));
    auto& face = o.addComponent<Image>();
    face.place(at, position, {size, size});
    face.sprite = sprite("round", Color::white(), Icon::Circle);
    face.color = Color::hex(colour, 0.8f);
    auto& b = o.addComponent<Button>();
    b.place(at, position, {size, size});
    icon(o, "Icon", glyph, anchor::kCentre, {0, 0}, {size * 0.55f, size * 0.55f});
    return b;
}

}  // namespace sl::content::ui
