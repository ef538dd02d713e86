#pragma once

#include <vector>

#include "platform/core/engine.h"

namespace game {

// Shows one panel of a list, by index, and hides the others.
class ChangePanel : public sl::Component {
public:
    std::vector<sl::Ref<sl::SceneObject>> _panel;

    // An index outside the list hides every panel.
    void OnChangePanel(int j);
};

}  // namespace game
