/*
 * Opens with one enemy and brings in the others through kill-count steps.
 */
#include "_Level_Scripts/Level_7.h"

namespace game {

void Level_7::firstFrame() {
    fillFromChildren(spawnPoints);
    spawnAtRandom(spawnPoints);
}

void Level_7::frameTick() {
    auto spawn = [this] { spawnAtRandom(spawnPoints); };
    // The threshold of 0 is met without a kill, so a second enemy follows on the first pass.
    runSteps({
        kills(0, once, spawn),
        kills(1, once1, spawn),
        kills(3, once2, spawn),
        kills(4, once3, spawn),
        kills(5, once4, [this] { finish(); }),
    });
}

}  // namespace game
