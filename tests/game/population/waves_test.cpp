/*
 * Tests a chain of trigger volumes in which entering one releases a wave and the end of that wave
 * shows the next volume. Enemies of a wave come one by one, the first at once and the others after
 * a set delay, and one more delay passes before the wave counts as done. WaveScene builds the
 * sets, volumes and spawn points; the stored key that picks the set must be written before that.
 * These spawns do not reach the stored counters, so the tests count placed or living enemies
 * instead.
 */
#include "tests/game/population/population_fixture.h"
#include "wavespawner/TriggerScript.h"
#include "wavespawner/WaveManager_New.h"

namespace game::test {
namespace {

struct WaveSet {
    int volumes = 3;
    int pointsPerVolume = 3;
    float delay = 1;
    // With 0 the waves keep their size, so three volumes release 3 + 3 + 3 = 9 enemies. A budget
    // above 0 lets the next wave grow.
    float maxTime = 0;
};

class WaveScene : public PopulationScene {
public:
    // One wave set per entry; volume v of set l stands at z = 20 (v + 1), its points beyond it.
    WaveManager_New& build(std::vector<WaveSet> sets = {WaveSet{}}, int templates = 3) {
        buildManager();
        givePlayerBody();
        sl::SceneObject& holder = engine.createObject("WaveManager_New");
        holder.setActive(false);
        waves = &holder.addComponent<WaveManager_New>();
        const char* names[] = {"Rifleman", "Gunner", "Walker"};
        // The number of templates also sets the size of the first wave; beyond three, the names
        // repeat.
        for (int t = 0; t < templates; ++t)
            waves->Enemys.push_back(enemyTemplate(names[t % 3]));
        for (const WaveSet& set : sets) {
            LvlDetail detail;
            detail.LevelName = "set " + std::to_string(waves->Levels.size());
            detail.DelayInSpwn = set.delay;
            detail.CurrentWaveMaxTime = set.maxTime;
            for (int v = 0; v < set.volumes; ++v) {
                sl::SceneObject& trigger =
                    volume("Wave " + std::to_string(v + 1), {0, 1, 20.0f * (v + 1)});
                auto& script = trigger.addComponent<TriggerScript>();
                for (int p = 0; p < set.pointsPerVolume; ++p) {
                    sl::SceneObject& point = engine.createObject("Point");
                    // 8 m past the volume's centre, with x = 0, 3, 6 and so on, so an enemy's x
                    // tells which point it was given.
                    point.transform().setPosition({float(p) * 3, 0, 20.0f * (v + 1) + 8});
                    script.EnemySpwnPoints.emplace_back(&point);
                }
                detail.Triggers.emplace_back(&trigger);
            }
            waves->Levels.push_back(detail);
        }
        // Activated once all sets are in place, then run briefly so that the manager has chosen
        // its set and shown the first volume before a test looks.
        holder.setActive(true);
        runFor(0.1);
        return *waves;
    }
    std::vector<bool> volumesShown() {
        std::vector<bool> out;
        // Uses currentLvl as an index, so it needs a manager that has already started with at
        // least one set.
        for (const auto& t : waves->Levels[std::size_t(waves->currentLvl)].Triggers)
            out.push_back(t->activeSelf());
        return out;
    }
    void enterWave(int v) { walkTo({0, 1, 20.0f * (v + 1)}); }
    // Counts matching lines, not matches within a line. The scene's constructor clears the log, so
    // earlier tests do not add to the number.
    int logged(const std::string& fragment) {
        int n = 0;
        for (const auto& line : sl::Log::recent(100000))
            n += line.text.find(fragment) != std::string::npos;
        return n;
    }

    WaveManager_New* waves = nullptr;
};

class Waves : public WaveScene, public ::testing::Test {};

TEST_F(Waves, TriggerChainReleasesEachWaveOnceAndThenLogsAllWaveCompleted) {
    build();
    EXPECT_EQ(volumesShown(), (std::vector<bool>{true, false, false}));
    const int placed = g_enemiesPlaced;
    // Walking in takes 0.1 s of the clock. Enemies come at 0, 1 and 2 s after entry and the wave
    // ends at 3 s, so the looks at about 2.9 and 3.3 s fall on either side of the end.
    enterWave(0);
    EXPECT_EQ(g_enemiesPlaced - placed, 1) << "the first enemy at once";
    EXPECT_EQ(volumesShown(), (std::vector<bool>{false, false, false}));
    runFor(1.0);
    EXPECT_EQ(g_enemiesPlaced - placed, 2);
    runFor(1.0);
    EXPECT_EQ(g_enemiesPlaced - placed, 3);
    // Each enemy at its own point, in order.
    auto living = livingEnemies();
    ASSERT_EQ(living.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(living[i]->object().transform().position().x, 3.0f * float(i));
    runFor(0.8);
    EXPECT_FALSE(volumesShown()[1]) << "the wave is done 1 s after its last enemy";
    runFor(0.4);
    EXPECT_EQ(volumesShown(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(waves->currentWave, 1);

    enterWave(1);
    runFor(3.1);
    EXPECT_EQ(volumesShown(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(logged("All Wave Completed"), 0);
    enterWave(2);
    runFor(3.1);
    EXPECT_EQ(g_enemiesPlaced - placed, 9);
    EXPECT_TRUE(waves->allWavesReleased());
    EXPECT_GT(logged("All Wave Completed"), 0);
    EXPECT_EQ(stored("Present_NPCs"), 0) << "wave spawns are not counted in the store";
    // A released volume cannot be entered again.
    enterWave(0);
    enterWave(1);
    EXPECT_EQ(g_enemiesPlaced - placed, 9);
}

TEST_F(Waves, BodyThatIsNotThePlayerReleasesNothing) {
    build();
    sl::SceneObject& crate = engine.createObject("Crate");
    crate.transform().setPosition({0, 1, 5});
    crate.addComponent<sl::BoxCollider>(sl::Vec3{0.5f, 0.5f, 0.5f});
    runFor(0.1);
    crate.transform().setPosition({0, 1, 20});
    runFor(3);
    EXPECT_EQ(enemies(), 0);
    EXPECT_EQ(volumesShown(), (std::vector<bool>{true, false, false}));
}

TEST_F(Waves, EnemyCountAboveZeroNeverShowsTheNextVolume) {
    // Set by hand and left at 1. The wave's own spawning is over after 3 s, so in 10 s only this
    // count can be holding the next volume back.
    build().EnemyCount = 1;
    enterWave(0);
    runFor(10);
    EXPECT_EQ(volumesShown(), (std::vector<bool>{false, false, false}));
}

// With a time budget the next wave is one longer than the template list: the extra enemy
// takes the first template and the first point again.
TEST_F(Waves, GrownWaveGoesRoundTheTemplatesAndPoints) {
    build({WaveSet{3, 3, 0.5f, 5}});
    enterWave(0);
    runFor(2);
    // The extra enemy for the next wave: 3 templates + 1 = 4 enemies. The fourth has index 3, and
    // 3 % 3 = 0 leads back to the first template and the first point at x = 0.
    EXPECT_EQ(waves->Levels[0].InitialEnemyValue, 1);
    const int before = enemies();
    enterWave(1);
    runFor(3);
    auto names = enemyNames();
    ASSERT_EQ(enemies() - before, 4);
    EXPECT_EQ(names.back(), "Rifleman");
    EXPECT_FLOAT_EQ(livingEnemies().back()->object().transform().position().x, 0);
}

TEST(WaveLists, EmptyListsSpawnNothingLogOnceAndTheWaveStillEnds) {
    struct Case {
        const char* name;
        int templates, points;
    };
    for (Case c : {Case{"no templates", 0, 3}, {"no points", 3, 0}}) {
        SCOPED_TRACE(c.name);
        WaveScene s;
        s.build({WaveSet{3, c.points, 1, 0}}, c.templates);
        s.enterWave(0);
        // With nothing to spawn the wave lasts a single delay of 1 s, so the second volume is
        // already showing 1.1 s after entry.
        s.runFor(1);
        EXPECT_EQ(s.enemies(), 0);
        EXPECT_EQ(s.logged("a wave without enemies or spawn points"), 1);
        EXPECT_EQ(s.volumesShown(), (std::vector<bool>{false, true, false}));
    }
}

TEST(WaveLists, StoredWaveSetOutsideTheSetsPlaysSetZero) {
    struct Case {
        int stored;  // INT32_MIN: absent
        int played;
    };
    // The stored value is an index from 0, so with two sets 1 is the last valid one and 2 the
    // first that falls back.
    for (Case c : {Case{INT32_MIN, 0}, {1, 1}, {2, 0}, {-1, 0}}) {
        SCOPED_TRACE(c.stored);
        WaveScene s;
        if (c.stored != INT32_MIN) s.store().setInt("Survival", c.stored);
        s.build({WaveSet{2}, WaveSet{1}});
        EXPECT_EQ(s.waves->currentLvl, c.played);
        EXPECT_EQ(s.volumesShown()[0], true);
        EXPECT_TRUE(sl::Log::contains("  Started  "));
    }
}

TEST_F(Waves, LevelWithoutVolumesLogsAllWaveCompletedAtOnce) {
    build({WaveSet{0}});
    // No volume exists to be entered, so the chain must count as finished within the 0.1 s that
    // build runs.
    EXPECT_TRUE(waves->allWavesReleased());
    EXPECT_GT(logged("All Wave Completed"), 0);
}

}  // namespace
}  // namespace game::test
