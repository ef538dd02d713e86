#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"

namespace game {
class WaveManager_New;
}

namespace sl::content {

// Ends a trigger-wave level, which the wave manager never does: once every wave has been
// released and every enemy it spawned is dead, the complete panel shows. It also gives the
// manager the chosen enemy type's wave list before the first volume can be entered.
class WaveOperation : public Component {
public:
    Ref<game::WaveManager_New> waves;
    std::vector<TemplateRef> soldiers;
    std::vector<TemplateRef> zombies;
    bool completed = false;

protected:
    void firstFrame() override;
    void frameTick() override;
};

}  // namespace sl::content
