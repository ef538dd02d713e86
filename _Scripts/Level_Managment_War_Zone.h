#pragma once

#include "platform/core/engine.h"

namespace game {

// A marker on the war-zone content: only its presence counts, it has no fields and no
// behaviour.
class Level_Managment_War_Zone : public sl::Component {
public:
    ~Level_Managment_War_Zone() override;
};

}  // namespace game
