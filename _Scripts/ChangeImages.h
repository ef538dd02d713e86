#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/image.h"

namespace game {

// The weapon thumbnail strip: the weapon on show has the selected look and stands slightly
// larger than the others.
class ChangeImages : public sl::Component {
public:
    static constexpr float kMarkedScale = 1.06f;
    static constexpr float kTweenTime = 0.1f;

    std::vector<sl::Ref<sl::Image>> _images;  // in weapon order
    sl::Sprite selected;
    sl::Sprite notSelected;
    std::int32_t index = 0;  // the weapon on show when the strip started
    sl::Vec3 originalScale = sl::Vec3::one();
    sl::Vec3 newScale = sl::Vec3::one() * kMarkedScale;

    // Marks image `j`; an index outside the strip marks none and returns all to normal size.
    void OnChange(int j);

protected:
    void firstFrame() override;
};

}  // namespace game
