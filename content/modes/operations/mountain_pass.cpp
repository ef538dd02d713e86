// Mountain Pass, the trigger waves: a rocky pass climbing north between cliff walls. Four
// wave volumes lie across it; walking into one brings its wave down the pass ahead, and the
// pass is won when every wave is in and every enemy is down.

#include <array>

#include "content/components/MatchStart.h"
#include "content/components/MissionLook.h"
#include "content/components/WaveOperation.h"
#include "content/enemies.h"
#include "content/geometry.h"
#include "content/modes/modes.h"
#include "content/modes/story/missions.h"
#include "content/palette.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"
#include "wavespawner/TriggerScript.h"
#include "wavespawner/WaveManager_New.h"

namespace sl::content {
namespace {

namespace g = geometry;
namespace p = palette;

constexpr float kWidth = 34.0f;
constexpr float kLength = 150.0f;
// The volumes across the pass, south to north. The waves are 2, 3, 4 and 5 strong: two
// templates, and one more each wave because every wave has a time budget. (3 to 6 wore a
// 400 hit-point player down before the last wave.)
constexpr std::array<float, 4> kVolumeZ{-48, -18, 12, 42};
// Enemies come down one by one, 3 s apart: a wave of six all at once overwhelms.
constexpr float kSpawnDelay = 3.0f;
constexpr float kWaveBudget = 30.0f;

void cliffs(SceneObject& map) {
    int n = 0;
    for (float z = -70; z < 75; z += 9) {
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * (13.5f - static_cast<float>(n % 3));
            const float h = 6.0f + static_cast<float>(n % 4) * 2.0f;
            g::block(map, "Cliff", {x, h * 0.5f, z}, {5, h, 9.5f},
                     n % 2 ? p::kRock : p::kConcreteDark, static_cast<float>(n % 5) * 4.0f);
            ++n;
        }
    }
    // Boulders and a ruined guard post to fight from.
    const std::array<Vec3, 8> boulders{{{-4, 0, -36},
                                        {5, 0, -28},
                                        {-9, 0, -8},
                                        {3, 0, 2},
                                        {-3, 0, 26},
                                        {8.5f, 0, 35},
                                        {0, 0, 50},
                                        {-9, 0, 66}}};
    int b = 0;
    for (const Vec3& at : boulders) {
        const float s = 1.3f + static_cast<float>(b++ % 3) * 0.4f;
        g::block(map, "Boulder", at + Vec3{0, s * 0.5f, 0}, {s * 1.4f, s, s}, p::kRock, 25.0f * b);
    }
    g::sandbags(map, {2, 0, -58}, 3.0f);
    g::crateStack(map, {-5, 0, 16}, 10);
}

// A wave's volume and, 20 to 26 m beyond it, its spawn points.
SceneObject& waveVolume(SceneObject& root, int wave, float z) {
    SceneObject& o = point(root, "Wave " + std::to_string(wave), {0, 0, z});
    o.addComponent<BoxCollider>(Vec3{26, 4, 3}, Vec3{0, 2, 0}).isTrigger = true;
    auto& script = o.addComponent<game::TriggerScript>();
    const int points = 1 + wave;
    for (int i = 0; i < points; ++i) {
        const float x = (static_cast<float>(i) - static_cast<float>(points - 1) * 0.5f) * 3.2f;
        const float ahead = 20.0f + static_cast<float>(i % 3) * 3.0f;
        // Points are children of the volume, in its space; the enemies face the player.
        SceneObject& p = point(o, "Point " + std::to_string(i + 1), {x, 0, ahead});
        p.transform().setLocalRotation(Quat::euler(0, 180, 0));
        script.EnemySpwnPoints.emplace_back(&p);
    }
    // Shown with its volume: the way on up the pass.
    objectiveMarker(o, "WAVE " + std::to_string(wave), 3.0f);
    o.setActive(false);  // the manager shows one volume at a time
    return o;
}

}  // namespace

void buildMountainPass(ModeContext& c, SceneObject& waveData) {
    MissionLook& look = modeLook(c, waveData);
    look.sunColour = Color::hex(0xdfe8ff);
    look.sunIntensity = 0.85f;
    look.sunAngles = {30, 160, 0};
    look.ambient = Color::hex(0x5c6470);
    look.skyTop = Color::hex(0x4f6e9a);
    look.skyHorizon = Color::hex(0xc8d2e0);
    look.fogColour = Color::hex(0xb8c2d0);
    look.fogStart = 30;
    look.fogEnd = 130;
    waveData.addComponent<MatchStart>();
    playerStart(waveData, {0, 0, -66}, 0);
    SceneObject& map = modeMap(waveData, "Mountain Pass");
    g::arena(map, kWidth, kLength, p::kRock, p::kConcreteDark, 8);
    g::visual(map, "Path", g::Shape::Box, p::kDirt, {0, 0.01f, 0}, {7, 0.02f, kLength - 2});
    cliffs(map);

    SceneObject& manager = waveData.createChild("WaveManager_New");
    auto& waves = manager.addComponent<game::WaveManager_New>();
    game::LvlDetail pass;
    pass.LevelName = "Mountain Pass";
    pass.DelayInSpwn = kSpawnDelay;
    pass.CurrentWaveMaxTime = kWaveBudget;
    int wave = 0;
    for (float z : kVolumeZ)
        pass.Triggers.emplace_back(&waveVolume(waveData, ++wave, z));
    waves.Levels.push_back(pass);
    const auto soldiers = soldierTemplates();
    const auto zombies = zombieTemplates();
    waves.Enemys = {soldiers[0], soldiers[1]};

    auto& operation = waveData.addComponent<WaveOperation>();
    operation.waves = &waves;
    operation.soldiers = waves.Enemys;
    operation.zombies = {zombies[0], zombies[1]};
    modeReadout(c, waveData, ModeReadout::Mode::Waves);
}

}  // namespace sl::content
