/*
 * Marks the shop's current weapon in the thumbnail strip at start, then restyles the whole strip
 * whenever OnChange names another one. firstFrame must run first, because it measures the marked
 * image's scale and OnChange eases every image to that size or the enlarged one.
 */
#include "_Scripts/ChangeImages.h"

#include <string>

#include "_Scripts/WeaponSwitch.h"
#include "platform/core/log.h"
#include "platform/media/tween.h"

namespace game {

void ChangeImages::firstFrame() {
    if (auto* shop = engine().findComponent<WeaponSwitch>()) index = shop->current;
    if (index < 0 || index >= static_cast<std::int32_t>(_images.size()) ||
        !_images[static_cast<std::size_t>(index)]) {
        // Leaving here keeps the header's scales, so a later OnChange eases to 1 and 1.06.
        sl::Log::error("ChangeImages " + object().path() + ": no image for weapon " +
                       std::to_string(index) + " of " + std::to_string(_images.size()) +
                       "; nothing marked");
        return;
    }
    sl::Image& marked = *_images[static_cast<std::size_t>(index)];
    marked.sprite = selected;
    originalScale = marked.transform().localScale();
    newScale = originalScale * kMarkedScale;
}

void ChangeImages::OnChange(int j) {
    for (std::size_t i = 0; i < _images.size(); ++i) {
        sl::Image* image = _images[i].get();
        if (!image) continue;
        // Compared in 64 bits, so a negative `j` matches no image.
        const bool marked = static_cast<long long>(i) == j;
        image->sprite = marked ? selected : notSelected;
        sl::Tween::scale(image->transform(), marked ? newScale : originalScale, kTweenTime);
    }
}

}  // namespace game
