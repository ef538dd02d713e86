#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace sl {
class Image;
}

namespace sl::content {

// Lights a choice button while its choice is the stored one: the enemy-type and mode buttons
// of the front end read their flag ("Human_Selected", "Level_Mode", ...) every frame, so the
// screen always shows what the gameplay scene will get.
class ChoiceHighlight : public Component {
public:
    std::string key;
    Ref<Image> image;
    Color chosen = Color::hex(0xe0862a);
    Color other = Color::hex(0x2a3138);

protected:
    void frameTick() override;
};

}  // namespace sl::content
