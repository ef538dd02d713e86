#pragma once

#include <vector>

#include "platform/core/engine.h"

namespace game {

// Survival: endless waves near the player. A wave is spawned at the spawn points from the
// third-nearest on, the next comes 2 s after the last enemy of a wave dies, and a wave cleared
// quickly makes every later wave one enemy larger. The object's first child holds the spawn
// points as its children.
class Survival_Manager : public sl::Component {
public:
    static constexpr float kWaveDelay = 2.0f;
    // The two nearest points are never used: enemies must not appear at the player's side.
    static constexpr std::size_t kSkippedNearest = 2;

    static sl::Ref<Survival_Manager> instance;
    sl::Ref<sl::SceneObject> player;
    std::vector<sl::Ref<sl::SceneObject>> spawnPoints;
    int max_enemies = 3;
    float time_for_Pro = 10.0f;
    std::vector<sl::TemplateRef> NPCS;
    bool once = false;
    float startTime = 0;
    float elapsedTime = 0;

    // Waves spawned so far in this game (shown on the HUD; not stored).
    int wave = 0;

    Survival_Manager();

    void Make_List_of_nearests();

protected:
    void created() override;
    void firstFrame() override;
    void frameTick() override;

private:
    sl::Routine Spawn_Enemies();
    sl::Routine Wait2Sec();
    void chooseTemplates();
    void collectSpawnPoints();
    sl::SceneObject* pointForEnemy(int enemy) const;
    void spawnEnemy(int enemy);

    bool reportedNoSpawn_ = false;
};

}  // namespace game
