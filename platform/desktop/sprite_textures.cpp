/*
 * Uploads each sprite's pixels to a GL texture the first time it is asked for and hands the same
 * one back afterwards. Entries are keyed by the sprite's address and hold it weakly, so the cache
 * doesn't keep sprites alive; collect frees the textures of those that are gone, and release frees
 * them all.
 */
#include "platform/desktop/sprite_textures.h"

#include <cstdint>

#include "platform/core/log.h"

namespace sl::desktop {
namespace {

// Texture 0 becomes a null id, so an entry that failed its size check reads as no texture on later
// calls too.
ImTextureID asId(GLuint texture) {
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture));
}

void drop(GLuint texture) {
    if (texture && gl().DeleteTextures) gl().DeleteTextures(1, &texture);
}

}  // namespace

SpriteTextures::~SpriteTextures() {
    release();
}

ImTextureID SpriteTextures::get(const Sprite& sprite) {
    if (!sprite || !sprite->hasTexture()) return nullptr;
    auto it = entries_.find(sprite.get());
    // The same address may belong to a newer sprite once the old one is freed.
    if (it != entries_.end() && it->second.look.lock() == sprite) return asId(it->second.texture);
    // The stale entry has to go first, because emplace leaves an existing key untouched.
    if (it != entries_.end()) {
        drop(it->second.texture);
        entries_.erase(it);
    }

    const std::size_t bytes =
        static_cast<std::size_t>(sprite->width) * static_cast<std::size_t>(sprite->height) * 4;
    Entry entry{sprite, 0};
    // A 64 x 64 sprite needs 16,384 bytes; with fewer, the upload would read past the end of the
    // pixels.
    if (sprite->rgba.size() < bytes) {
        Log::warning("sprite \"" + sprite->name + "\": " + std::to_string(sprite->rgba.size()) +
                     " bytes of pixels for " + std::to_string(sprite->width) + "x" +
                     std::to_string(sprite->height) + "; drawn as a flat colour");
        entries_.emplace(sprite.get(), entry);  // warned once; texture stays 0
        return nullptr;
    }
    GlApi& g = gl();
    g.GenTextures(1, &entry.texture);
    g.BindTexture(GL_TEXTURE_2D, entry.texture);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    g.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    g.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    g.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite->width, sprite->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, sprite->rgba.data());
    g.BindTexture(GL_TEXTURE_2D, 0);
    entries_.emplace(sprite.get(), entry);
    return asId(entry.texture);
}

void SpriteTextures::collect() {
    // The texture is deleted before its entry, which holds the name needed to delete it.
    std::erase_if(entries_, [](auto& e) {
        if (!e.second.look.expired()) return false;
        drop(e.second.texture);
        return true;
    });
}

void SpriteTextures::release() {
    for (auto& [look, e] : entries_)
        drop(e.texture);
    // Emptying the map makes a second release harmless, such as the destructor's after an explicit
    // one.
    entries_.clear();
}

}  // namespace sl::desktop
