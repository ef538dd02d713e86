#include "_Level_Scripts/ObjectiveMission.h"

namespace game {

void ObjectiveMission::firstFrame() {
    fillFromChildren(spawnPoints);
    spawnAtRandom(spawnPoints);
    objective()->setActive(true);
}

void ObjectiveMission::frameTick() {
    auto spawn = [this] { spawnAtRandom(spawnPoints); };
    runSteps({
        kills(1, once, spawn),
        kills(2, once1, spawn),
        kills(3, once2, spawn),
        // The objective's flag is this step's one-shot: carrying the objective out again
        // sets it again, and the step takes it without winning a second time.
        kills(4, objectiveDone(),
              [this] {
                  if (won_) return;
                  won_ = true;
                  finish();
              }),
    });
}

}  // namespace game
