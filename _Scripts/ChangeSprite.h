#pragma once

#include <vector>

#include "platform/core/engine.h"

namespace game {

// Shows one sprite object of a list, by index, and hides the others; the first one starts
// shown.
class ChangeSprite : public sl::Component {
public:
    std::vector<sl::Ref<sl::SceneObject>> selectedSprite;  // at least one

    // An index outside the list hides every entry.
    void Change(int j);

protected:
    void firstFrame() override;
};

}  // namespace game
