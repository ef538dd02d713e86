// Mission 7, Night Patrol: two narrow streets at dusk, running north between rows of houses
// and joined by alleys. The patrol comes down both streets; lamp posts light the corners.

#include <utility>
#include <vector>

#include "_Level_Scripts/Level_7.h"
#include "content/components/MissionLook.h"
#include "content/geometry.h"
#include "content/modes/story/missions.h"
#include "content/palette.h"
#include "platform/core/object.h"

namespace sl::content {
namespace {

namespace g = geometry;
namespace p = palette;

// Rows of houses along z, each a list of [z0, z1) blocks; the gaps are alleys.
struct Row {
    float x0, x1;
    std::vector<std::pair<float, float>> blocks;
};

void houses(SceneObject& map) {
    const Row rows[] = {
        {-23, -10.5f, {{-35, -20}, {-16, 12}, {16, 35}}},
        {-5, 5, {{-28, -13}, {-7, 5}, {11, 19}, {25, 33}}},
        {10.5f, 23, {{-35, -5}, {-1, 20}, {24, 35}}},
    };
    const unsigned colours[] = {p::kBrick, p::kConcrete, 0x8a7a62, p::kConcreteDark};
    int n = 0;
    for (const Row& row : rows) {
        for (auto [z0, z1] : row.blocks) {
            const float height = 5.5f + static_cast<float>(n % 3) * 1.5f;
            g::footprint(map, "House", row.x0, z0, row.x1, z1, height, colours[n % 4]);
            ++n;
        }
    }
}

void street(SceneObject& map, float x) {
    g::visual(map, "Street", g::Shape::Box, p::kAsphalt, {x, 0.01f, 0}, {5.5f, 0.02f, 70});
    for (float z = -28; z < 34; z += 12)
        g::lampPost(map, {x + (z > 0 ? 2.3f : -2.3f), 0, z});
}

void clutter(SceneObject& map) {
    g::block(map, "Parked Car", {-8.2f, 0.75f, -12}, {2.0f, 1.5f, 4.2f}, 0x3d4a5c);
    g::block(map, "Parked Car", {8.6f, 0.75f, 8}, {2.0f, 1.5f, 4.2f}, 0x5c3d3d);
    g::sandbags(map, {-7.8f, 0, 2}, 2.8f);
    g::sandbags(map, {7.6f, 0, -22}, 2.8f);
    g::crateStack(map, {-9, 0, 22}, 12);
    g::crate(map, {0, 0, 8}, 1.1f, 25);   // in the middle alley
    g::crate(map, {0, 0, -10}, 1.1f, 5);  // in the south alley
    g::drum(map, {9.5f, 0, 30});
    g::drum(map, {-9.6f, 0, -25});
    g::explosiveDrum(map, {6.2f, 0, 16});
}

}  // namespace

void buildMission7(MissionContext& c) {
    g::arena(c.map, 46, 70, p::kDirt, p::kConcreteDark, 6);
    houses(c.map);
    street(c.map, -7.75f);
    street(c.map, 7.75f);
    clutter(c.map);

    placeStart(c, {-7.75f, 0, -31});
    c.mission.addComponent<game::Level_7>();
    spawnPoint(c, "East Street South", {7.75f, 0, -18});
    spawnPoint(c, "West Street North", {-7.75f, 0, 14});
    spawnPoint(c, "East Street North", {7.75f, 0, 28});
    spawnPoint(c, "North Alley", {0, 0, 22});
    spawnPoint(c, "West Street End", {-7.75f, 0, 31});
    spawnPoint(c, "East Street Middle", {7.75f, 0, 2});

    // Dusk: the last red light low in the west, a deep blue sky, a close murk.
    c.look.sunColour = Color::hex(0xff9c6b);
    c.look.sunIntensity = 0.55f;
    c.look.sunAngles = {7, 110, 0};
    c.look.ambient = Color::hex(0x3e4460);
    c.look.skyTop = Color::hex(0x1d2747);
    c.look.skyHorizon = Color::hex(0xb0607a);
    c.look.fogColour = Color::hex(0x3a3550);
    c.look.fogStart = 18;
    c.look.fogEnd = 90;
}

}  // namespace sl::content
