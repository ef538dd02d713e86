/*
 * Spawns three enemies together and finishes the mission at three kills.
 */
#include "_Level_Scripts/Level_9.h"

namespace game {

void Level_9::firstFrame() {
    spawnAt(spawnPoint);
    spawnAt(spawnpoint1);
    spawnAt(spawnpoint2);
}

void Level_9::frameTick() {
    runSteps({kills(3, once, [this] { finish(); })});
}

}  // namespace game
