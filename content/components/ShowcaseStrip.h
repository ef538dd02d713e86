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
class Text;
}  // namespace sl

namespace sl::content {

// The front end's caption: names the weapon on show, following the weapon switch's `current`
// every frame.
class ShowcaseStrip : public Component {
public:
    Ref<game::WeaponSwitch> weaponSwitch;
    Ref<Text> caption;
    std::vector<std::string> names;

protected:
    void frameTick() override;
};

}  // namespace sl::content
