/*
 * Builds sprites, either a coloured icon or RGBA pixels computed here, and keeps them by name in
 * one registry for the whole process. Making a sprite does not register it: Sprites::add does, and
 * get then shares the same look with every caller. The registry is touched only under its mutex,
 * while the makers work on their own new object and need no lock.
 */
#include "platform/ui/sprite.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>

namespace sl {
namespace {

struct Registry {
    std::mutex mutex;
    // std::less<> lets get search by string_view without building a string.
    std::map<std::string, Sprite, std::less<>> sprites;
};

Registry& registry() {
    // Built on first use, so it is ready even for code that runs during static initialisation.
    static Registry r;
    return r;
}

std::uint8_t channel(float v) {
    // Clamping comes first because a value past 255 would wrap in the byte; 0.5 becomes 127.5 and
    // rounds to 128.
    return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f));
}

void putPixel(std::vector<std::uint8_t>& rgba, std::size_t index, Color c) {
    rgba[index * 4 + 0] = channel(c.r);
    rgba[index * 4 + 1] = channel(c.g);
    rgba[index * 4 + 2] = channel(c.b);
    rgba[index * 4 + 3] = channel(c.a);
}

// iconName indexes this by the icon's numeric value, so the order must follow the enum.
constexpr std::array kIconNames{
    "None",       "Circle", "Ring",     "Crosshair", "Cross",      "Check", "Lock",    "Coin",
    "Star",       "Pause",  "Play",     "ArrowLeft", "ArrowRight", "Gun",   "Skull",   "Speaker",
    "SpeakerOff", "Music",  "MusicOff", "Gift",      "Gear",       "Home",  "Restart", "Bolt"};

}  // namespace

const char* iconName(Icon icon) {
    auto i = static_cast<std::size_t>(icon);
    return i < kIconNames.size() ? kIconNames[i] : "None";
}

Sprite makeSprite(std::string name, Color color, Icon icon) {
    auto look = std::make_shared<SpriteLook>();
    look->name = std::move(name);
    look->color = color;
    look->icon = icon;
    return look;
}

Sprite makeGradientSprite(std::string name, Color top, Color bottom, int width, int height) {
    auto look = std::make_shared<SpriteLook>();
    look->name = std::move(name);
    look->width = std::max(1, width);
    look->height = std::max(1, height);
    look->rgba.resize(static_cast<std::size_t>(look->width) * look->height * 4);
    for (int y = 0; y < look->height; ++y) {
        // Dividing by height - 1 makes the last row exactly `bottom`: five rows get 0, 0.25, 0.5,
        // 0.75 and 1. A single row takes `top` and avoids dividing by zero.
        float t = look->height > 1 ? static_cast<float>(y) / (look->height - 1) : 0.0f;
        Color c = lerp(top, bottom, t);
        for (int x = 0; x < look->width; ++x)
            putPixel(look->rgba, static_cast<std::size_t>(y) * look->width + x, c);
    }
    return look;
}

Sprite makeCheckerSprite(std::string name, Color a, Color b, int cells, int cellSize) {
    auto look = std::make_shared<SpriteLook>();
    look->name = std::move(name);
    int side = std::max(1, cells) * std::max(1, cellSize);
    look->width = look->height = side;
    look->rgba.resize(static_cast<std::size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // With cells of 8 pixels, the pixel at x 9, y 3 is in cell (1, 0); the sum 1 is odd,
            // so it gets b.
            bool odd = ((x / std::max(1, cellSize)) + (y / std::max(1, cellSize))) % 2 != 0;
            putPixel(look->rgba, static_cast<std::size_t>(y) * side + x, odd ? b : a);
        }
    }
    return look;
}

void Sprites::add(Sprite sprite) {
    if (!sprite) return;
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    // Replaces a sprite of the same name; holders of the old one keep it alive.
    r.sprites[sprite->name] = std::move(sprite);
}

Sprite Sprites::get(std::string_view name) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.sprites.find(name);
    return it == r.sprites.end() ? nullptr : it->second;
}

void Sprites::clear() {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    r.sprites.clear();
}

}  // namespace sl
