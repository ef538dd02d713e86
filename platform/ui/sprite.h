#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace sl {

// Simple shapes the desktop draws from primitives, so the game ships no image files.
enum class Icon {
    None,
    Circle,
    Ring,
    Crosshair,
    Cross,
    Check,
    Lock,
    Coin,
    Star,
    Pause,
    Play,
    ArrowLeft,
    ArrowRight,
    Gun,
    Skull,
    Speaker,
    SpeakerOff,
    Music,
    MusicOff,
    Gift,
    Gear,
    Home,
    Restart,
    Bolt
};

const char* iconName(Icon icon);

// A named look: a flat colour with an optional icon, or a texture made in code (rgba holds
// width * height * 4 bytes, rows from the top).
struct SpriteLook {
    std::string name;
    Color color = Color::white();
    Icon icon = Icon::None;
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;

    bool hasTexture() const { return width > 0 && height > 0; }
};
using Sprite = std::shared_ptr<const SpriteLook>;

Sprite makeSprite(std::string name, Color color, Icon icon = Icon::None);
// A vertical gradient, `top` colour at the top row.
Sprite makeGradientSprite(std::string name, Color top, Color bottom, int width = 4,
                          int height = 64);
// A checkerboard of `cells` x `cells` squares of `cellSize` pixels.
Sprite makeCheckerSprite(std::string name, Color a, Color b, int cells = 8, int cellSize = 8);

// The sprites of the process, by name. Safe to use from any thread.
class Sprites {
public:
    // Adds or replaces the sprite under its name; an empty sprite is ignored.
    static void add(Sprite sprite);
    // nullptr when there is no sprite of that name.
    static Sprite get(std::string_view name);
    static void clear();
};

}  // namespace sl
