#pragma once

namespace game::progress {

// The furthest story mission reached: the higher of the kept frontier and "Level_Number"
// (which a replay of an earlier mission lowers). Never below 0.
int missionReached();

// Keeps `number` as the frontier when it is further than the one kept.
void reachMission(int number);

}  // namespace game::progress
