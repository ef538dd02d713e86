#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace sl {

// The scene's sun and ambient light.
class Light : public Component {
public:
    Color color = Color::white();
    float intensity = 1.0f;
    Color ambient = Color::hex(0x6b7580);
    // The light shines along the object's forward axis.
};

}  // namespace sl
