#pragma once

#include <cstdint>

#include "platform/core/engine.h"
#include "platform/ui/text.h"

namespace game {

// Fills the bar image on its own object from the hit points shown in the health text: the
// text is what the player reads, so the bar follows it rather than the character.
class HealthBar : public sl::Component {
public:
    // Hit points of a full bar.
    static constexpr float kFullHealth = 400.0f;

    std::int32_t health = 0;
    sl::Ref<sl::Text> TexthealthText;
    float Image_fill = 0;

protected:
    void frameTick() override;
};

}  // namespace game
