/*
 * Gives the fieldless component its defaulted destructor, defined outside the header.
 */
#include "_Scripts/Level_Managment_War_Zone.h"

namespace game {

Level_Managment_War_Zone::~Level_Managment_War_Zone() = default;

}  // namespace game
