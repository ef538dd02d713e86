/*
 * Spawns one enemy and finishes the mission at the first kill.
 */
#include "_Level_Scripts/Level_3.h"

namespace game {

void Level_3::firstFrame() {
    spawnAt(spawnPoint);
}

void Level_3::frameTick() {
    runSteps({kills(1, once, [this] { finish(); })});
}

}  // namespace game
