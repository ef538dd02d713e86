#pragma once

#include <imgui.h>

#include <memory>
#include <unordered_map>

#include "platform/desktop/gl_api.h"
#include "platform/ui/sprite.h"

namespace sl::desktop {

// GL textures of the sprites made in code (gradients, checkerboards, generated pictures),
// uploaded on first use and dropped when the sprite is gone.
class SpriteTextures {
public:
    SpriteTextures() = default;
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // The texture of a sprite with pixels; nullptr when it has none or they are malformed.
    ImTextureID get(const Sprite& sprite);
    // Frees the textures of sprites nobody holds any more.
    void collect();
    void release();

private:
    struct Entry {
        std::weak_ptr<const SpriteLook> look;
        GLuint texture = 0;
    };
    std::unordered_map<const SpriteLook*, Entry> entries_;
};

}  // namespace sl::desktop
