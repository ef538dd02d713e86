#pragma once

#include "_Level_Scripts/Level_1.h"

namespace game {

// Mission 2 plays by mission 1's rules on its own map.
class Level_2 : public Level_1 {};

}  // namespace game
