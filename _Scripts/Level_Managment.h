#pragma once

#include <vector>

#include "platform/core/engine.h"

namespace game {

// One numbered level: its quota of kills, how many enemies may stand at once, the pause
// between spawn checks, and its spawn points (filled from the scene at start).
struct level {
    int maximum_Npcs = 0;
    int Spawned_same_time = 0;
    int delay_time = 0;
    std::vector<sl::Ref<sl::SceneObject>> Spawnpoints;
};

// The level-mode population controller: puts the player at the stored level's start point,
// spawns enemies one at a time while fewer than the level's limit stand, and completes the
// level once its quota is killed. Child i of its object is the start point of level i + 1;
// that child's children are the level's spawn points.
class Level_Managment : public sl::Component {
public:
    static constexpr float kCheckDelay = 2.0f;
    static constexpr float kCompleteDelay = 1.0f;

    static sl::Ref<Level_Managment> instance;
    std::vector<level> Level;
    std::vector<sl::TemplateRef> NPC_s;
    int count = 0;
    int spawnpointlenght = 0;
    bool chk = false;
    int current_Level = 0;

    Level_Managment();

protected:
    void created() override;
    void firstFrame() override;

private:
    sl::Routine DelayFunction();
    void chooseTemplates();
    void resetMatch();
    int storedLevelIndex();
    void placePlayer();
    void collectSpawnPoints();
    void spawnOne(const level& current);
    void complete();

    bool reportedNoSpawn_ = false;
};

}  // namespace game
