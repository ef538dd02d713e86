/*
 * Plays a two-guard mission as a table of one-shot steps on the stored kill count.
 */
#include "_Level_Scripts/Level_1.h"

namespace game {

void Level_1::firstFrame() {
    spawnAt(spawnPoints.at(0));
}

void Level_1::frameTick() {
    runSteps({
        kills(1, once, [this] { spawnAt(spawnPoints.at(1)); }),
        kills(2, once1, [this] { finish(); }),
    });
}

}  // namespace game
