#include "_Level_Scripts/Level_10.h"

#include "_Level_Scripts/Story_Levels.h"

namespace game {

void Level_10::firstFrame() {
    fillFromChildren(spawnPoints);
    spawnAt(spawnPoints.at(0), false);
    spawnAt(spawnPoints.at(1), false);
    spawnAt(spawnPoints.at(2), false);
    addPresent(3);
}

void Level_10::frameTick() {
    auto spawn = [this] { spawnAtRandom(spawnPoints); };
    runSteps({
        kills(1, once, [this] { spawnAt(spawnPoints.at(3)); }),
        kills(2, once1, spawn),
        kills(3, once2, spawn),
        kills(3, once3, spawn),
        kills(3, once4, spawn),
        // Failure before completion: when both are first seen in one frame, the completion
        // that follows replaces the fail panel.
        kills(8, fail, [] { Story_Levels::instance->Fail(); }),
        headShots(5, done, [this] { finish(); }),
    });
}

}  // namespace game
