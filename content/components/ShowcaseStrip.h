#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace game {
class WeaponSwitch;
}
namespace sl {
class Image;
class Text;
}  // namespace sl

namespace sl::content {

// The front end's caption and thumbnail strip: names the weapon on show and lights its
// thumbnail, following the weapon switch's `current` every frame.
class ShowcaseStrip : public Component {
public:
    Ref<game::WeaponSwitch> weaponSwitch;
    Ref<Text> caption;
    std::vector<std::string> names;
    std::vector<Ref<Image>> thumbnails;
    Color selected = Color::hex(0xe0862a);
    Color normal = Color::hex(0x2a3138);

protected:
    void frameTick() override;
};

}  // namespace sl::content
