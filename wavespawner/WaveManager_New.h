#pragma once

#include <vector>

#include "platform/core/engine.h"
#include "wavespawner/LvlDetail.h"

namespace game {

using WavePoints = std::vector<sl::Ref<sl::SceneObject>>;
using WaveEnemies = std::vector<sl::TemplateRef>;

// Trigger-driven waves: keeps exactly one trigger volume of the level active; when the player
// walks into it, the wave's enemies are spawned one after another at the volume's points, and
// then the next volume is shown. It neither counts kills nor ends the level.
class WaveManager_New : public sl::Component {
public:
    static sl::Ref<WaveManager_New> instance;
    std::vector<LvlDetail> Levels;
    int currentLvl = 0;
    int currentWave = 0;
    float time11 = 0;
    WaveEnemies Enemys;
    int EnemyCount = 0;
    bool enableTriggerCalled = false;

    // Enemies spawned by this manager since the scene started (not stored).
    int spawned = 0;

    void EnableTrigger();
    void PlayerHitTheTrigger(WavePoints Pos, WaveEnemies EnemyToSpwn);
    // Every wave of the level has been released and spawned.
    bool allWavesReleased() const;

protected:
    void created() override;
    void firstFrame() override;
    void frameTick() override;

private:
    sl::Routine InstensiateEnemys(WavePoints Pos, WaveEnemies EnemyToSpwn);
    LvlDetail* level();
    void spawnEnemy(const WavePoints& Pos, const WaveEnemies& EnemyToSpwn, int number);

    bool reportedEmpty_ = false;
    bool reportedEmptyWave_ = false;
};

}  // namespace game
