#pragma once

#include "platform/core/component.h"

namespace sl {

class Engine;

// Marks a panel that needs the pointer (pause, end of match, loading, a dialog): while one is
// shown the window lets the mouse go and shows the cursor, and takes the mouse back for
// looking once the last one is hidden.
class PointerPanel : public Component {
public:
    // Whether any panel that needs the pointer is shown in the engine's scene.
    static bool anyShown(const Engine& engine);
};

}  // namespace sl
