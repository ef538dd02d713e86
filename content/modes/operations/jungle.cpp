// Jungle, the war zone: a trail about 150 m long through dense trees, from the landing zone
// to the extraction point. Six spawn volumes across the trail each release a squad ahead of
// the player once and arm the next volume.

#include <array>
#include <cmath>
#include <vector>

#include "_Scripts/Enemy_Spawner.h"
#include "_Scripts/Level_Managment_War_Zone.h"
#include "_Scripts/Spawn.h"
#include "content/components/Extraction.h"
#include "content/components/MatchStart.h"
#include "content/components/MissionLook.h"
#include "content/components/OneShotVolume.h"
#include "content/geometry.h"
#include "content/modes/modes.h"
#include "content/modes/story/missions.h"
#include "content/palette.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"

namespace sl::content {
namespace {

namespace g = geometry;
namespace p = palette;

constexpr float kWidth = 36.0f;
constexpr float kLength = 160.0f;
constexpr float kEndZ = 72.0f;

// Each volume lies across the trail at `z`; its squad stands ahead of it.
struct Volume {
    float z;
    int squad;
};
constexpr std::array<Volume, 6> kVolumes{{{-58, 2}, {-34, 2}, {-10, 2}, {14, 2}, {36, 2}, {52, 2}}};

// The trail bends: its centre line's x at z.
float trailX(float z) {
    return 6.0f * std::sin(z * 0.035f);
}

void trees(SceneObject& map) {
    int n = 0;
    for (float z = -76; z < 78; z += 5.5f) {
        const float centre = trailX(z);
        for (float side : {-1.0f, 1.0f}) {
            const float x = centre + side * (7.5f + static_cast<float>(n % 4) * 1.7f);
            g::tree(map, {x, 0, z + static_cast<float>(n % 3)}, 5.0f + static_cast<float>(n % 5));
            ++n;
        }
    }
    // Undergrowth and fallen logs for cover on the trail.
    for (const auto& v : kVolumes) {
        const float z = v.z + 8;
        g::block(map, "Fallen Log", {trailX(z) - 2.5f, 0.35f, z}, {3.5f, 0.7f, 0.8f}, p::kWoodDark,
                 20);
        g::sandbags(map, {trailX(z + 5) + 3, 0, z + 5}, 2.4f, -10);
    }
}

void extractionPoint(SceneObject& root) {
    SceneObject& end = point(root, "Extraction", {trailX(kEndZ), 0, kEndZ});
    end.addComponent<BoxCollider>(Vec3{10, 4, 4}, Vec3{0, 2, 0}).isTrigger = true;
    end.addComponent<Extraction>();
    g::visual(end, "Landing Pad", g::Shape::Cylinder, p::kConcrete, {0, 0.03f, 2}, {7, 0.06f, 7});
    g::glow(end, "Flare", g::Shape::Sphere, p::kObjective, {0, 0.4f, 2}, {0.5f, 0.5f, 0.5f});
    objectiveMarker(end, "EXTRACTION", 3.0f);
}

// The volumes, each hidden until the one before it has spawned (the first is armed), with
// their squads' positions 18 to 23 m ahead.
void spawnVolumes(SceneObject& root) {
    std::vector<game::Spawn*> volumes;
    int n = 0;
    for (const Volume& v : kVolumes) {
        ++n;
        SceneObject& o = point(root, "Spawn " + std::to_string(n), {trailX(v.z), 0, v.z});
        o.addComponent<BoxCollider>(Vec3{16, 4, 3}, Vec3{0, 2, 0}).isTrigger = true;
        auto& spawn = o.addComponent<game::Spawn>();
        o.addComponent<OneShotVolume>();  // after the Spawn: it releases its squad first
        for (int i = 0; i < v.squad; ++i) {
            const float z = v.z + 18 + static_cast<float>(i % 2) * 5;
            const float x = trailX(z) + (static_cast<float>(i) - 1.5f) * 3.0f;
            spawn.Positions.emplace_back(
                &point(o, "Position " + std::to_string(i + 1), {x - trailX(v.z), 0, z - v.z}));
        }
        if (n > 1) o.setActive(false);
        volumes.push_back(&spawn);
    }
    for (std::size_t i = 0; i + 1 < volumes.size(); ++i)
        volumes[i]->Triggers.emplace_back(&volumes[i + 1]->object());
}

}  // namespace

void buildJungle(ModeContext& c, SceneObject& warZone) {
    warZone.transform().setLocalRotation(Quat::euler(0, kModeTurn, 0));
    MissionLook& look = modeLook(c, warZone);
    look.sunColour = Color::hex(0xfff1c8);
    look.sunIntensity = 0.8f;
    look.sunAngles = {55, 20, 0};
    look.ambient = Color::hex(0x4f6046);
    look.skyTop = Color::hex(0x8fb3a0);
    look.skyHorizon = Color::hex(0xc7d8b8);
    look.fogColour = Color::hex(0x8fa58a);
    look.fogStart = 20;
    look.fogEnd = 95;
    warZone.addComponent<game::Level_Managment_War_Zone>();
    warZone.addComponent<MatchStart>();
    playerStart(warZone, {trailX(-72), 0, -72}, 0);
    SceneObject& map = modeMap(warZone, "Jungle");
    g::arena(map, kWidth, kLength, p::kGrass, p::kLeaves, 6);
    for (float z = -76; z < 78; z += 8)
        g::visual(map, "Trail", g::Shape::Box, p::kDirt, {trailX(z + 4), 0.01f, z + 4},
                  {8, 0.02f, 8.4f});
    trees(map);
    warZone.createChild("Enemy_Spawner").addComponent<game::Enemy_Spawner>();
    spawnVolumes(warZone);
    extractionPoint(warZone);
    modeReadout(c, warZone, ModeReadout::Mode::WarZone);
}

}  // namespace sl::content
