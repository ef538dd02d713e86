// Slum Street, the numbered levels: one long street of shacks and tin roofs, the player coming
// in from the south end; each level sends more hostiles, more of them at once, sooner.

#include <array>

#include "_Scripts/Level_Managment.h"
#include "content/components/MissionLook.h"
#include "content/enemies.h"
#include "content/geometry.h"
#include "content/modes/modes.h"
#include "content/palette.h"
#include "platform/core/object.h"

namespace sl::content {
namespace {

namespace g = geometry;
namespace p = palette;

// `quota` also sets how many spawn points the level gets, so it should not exceed the 16 entries
// of kSpawnPlaces, or places repeat within a level.
struct LevelRow {
    int quota, atOnce, delay;
};
// Quotas 3 to 14; enemies at once 1 to 5; the pause between checks 4 s falling to 1 s.
constexpr std::array<LevelRow, 12> kLevels{{{3, 1, 4},
                                            {4, 1, 4},
                                            {5, 2, 3},
                                            {6, 2, 3},
                                            {7, 2, 3},
                                            {8, 3, 2},
                                            {9, 3, 2},
                                            {10, 3, 2},
                                            {11, 4, 2},
                                            {12, 4, 1},
                                            {13, 4, 1},
                                            {14, 5, 1}}};

// Where the hostiles come from: doorways, alleys and the far end of the street.
constexpr std::array<Vec3, 16> kSpawnPlaces{{{-7, 0, 36},
                                             {7, 0, 38},
                                             {0, 0, 40},
                                             {-8, 0, 22},
                                             {8, 0, 24},
                                             {-3, 0, 30},
                                             {4, 0, 16},
                                             {-6, 0, 10},
                                             {7, 0, 6},
                                             {-17, 0, 31},
                                             {17, 0, 21},
                                             {-17, 0, 11},
                                             {17, 0, 1},
                                             {0, 0, 26},
                                             {-4, 0, 4},
                                             {5, 0, 32}}};

void shacks(SceneObject& map) {
    const unsigned colours[] = {p::kRust, p::kWood, p::kConcrete, p::kBrick, p::kMetal};
    int n = 0;
    // Eight rows, z = -34 to 36. Shacks 7 deep and 10 apart leave alleys 3 wide, centred on z = 1,
    // 11, 21 and 31 among others. The spawn places at x = -17 and 17 stand in those alleys, so
    // moving the rows would put them inside walls.
    for (float z = -34; z < 40; z += 10) {
        for (float side : {-1.0f, 1.0f}) {
            const float x = side * 14.5f;
            // Heights cycle through 3.2, 4.0 and 4.8, and colours through five, with `n` counting
            // both sides of the street, so facing shacks differ.
            const float height = 3.2f + static_cast<float>(n % 3) * 0.8f;
            g::building(map, "Shack", {x, 0, z}, {6, height, 7}, colours[n % 5]);
            // The roof overhangs the walls by half a metre on each side. Its underside is 0.025
            // above the walls' top, which keeps the two surfaces apart.
            g::visual(map, "Tin Roof", g::Shape::Box, p::kRoof, {x, height + 0.1f, z},
                      {7, 0.15f, 8});
            ++n;
        }
    }
}

void clutter(SceneObject& map) {
    // The strip's top is at y = 0.02, just above the arena's floor at 0, so the two surfaces do
    // not flicker through each other.
    g::visual(map, "Street", g::Shape::Box, p::kDirt, {0, 0.01f, 0}, {16, 0.02f, 88});
    // block() takes a centre, so y is half the height (0.6 for 1.2); the props below take a base
    // and stand at y = 0.
    g::block(map, "Cart", {-4, 0.6f, -20}, {1.6f, 1.2f, 3.0f}, p::kWood, 10);
    g::block(map, "Car Wreck", {5, 0.7f, -6}, {2.0f, 1.4f, 4.2f}, p::kRust, -15);
    g::sandbags(map, {-3, 0, -28}, 3.0f);
    g::crateStack(map, {6, 0, 12}, 30);
    g::crate(map, {-6, 0, 18}, 1.1f, 20);
    g::crate(map, {2, 0, 28}, 1.1f, 40);
    g::drum(map, {-7, 0, -12});
    g::drum(map, {8, 0, -30});
    g::explosiveDrum(map, {-2, 0, 8});
    for (float z = -30; z < 40; z += 20)
        g::lampPost(map, {7.5f, 0, z});
}

// Child n - 1 of the controller is level n's start; its children are that level's points.
void buildLevels(SceneObject& holder, game::Level_Managment& levels) {
    for (std::size_t n = 0; n < kLevels.size(); ++n) {
        const LevelRow& row = kLevels[n];
        // The starts cycle through x = -4, 0 and 4, in line with the player's start at z = -38.
        const Vec3 from{-4.0f + 4.0f * static_cast<float>(n % 3), 0, -38};
        SceneObject& start = point(holder, "Level " + std::to_string(n + 1), from);
        // Level 3 (n = 2) begins at index 10 and takes 10 to 14; level 12 (n = 11) begins at 55 %
        // 16 = 7 and wraps round past 15 to end at 4.
        for (int i = 0; i < row.quota; ++i) {
            // Each level starts at another place in the list, so the fights move about.
            const Vec3 at =
                kSpawnPlaces[(n * 5 + static_cast<std::size_t>(i)) % kSpawnPlaces.size()];
            // The places are map coordinates but a point is set in its parent's space, hence the
            // subtraction: for level 1, (-7, 0, 36) less (-4, 0, -38) gives (-3, 0, 74).
            point(start, "Spawn " + std::to_string(i + 1), at - from);
        }
        // Pushed in the same pass that adds the start, so entry and child share an index. Another
        // child added to the controller before these would shift the pairing.
        levels.Level.push_back({row.quota, row.atOnce, row.delay, {}});
    }
}

}  // namespace

// `levelData` is not turned here, so the tables above are in its own space, with the player at the
// south end looking up the street along +z.
void buildSlumStreet(ModeContext& c, SceneObject& levelData) {
    MissionLook& look = modeLook(c, levelData);
    look.sunColour = Color::hex(0xffd6a0);
    look.sunIntensity = 0.9f;
    look.sunAngles = {25, -120, 0};
    look.ambient = Color::hex(0x6a6258);
    look.skyTop = Color::hex(0x7c8fa8);
    look.skyHorizon = Color::hex(0xe0c49a);
    look.fogColour = Color::hex(0xc9b08c);
    look.fogStart = 30;
    look.fogEnd = 120;
    playerStart(levelData, {0, 0, -38}, 0);
    SceneObject& map = modeMap(levelData, "Slum Street");
    g::arena(map, 40, 90, p::kDirt, p::kBrick, 5);
    shacks(map);
    clutter(map);

    SceneObject& controller = levelData.createChild("Level_Managment");
    auto& levels = controller.addComponent<game::Level_Managment>();
    levels.NPC_s = soldierTemplates();
    // A separate copy of the list's size, to be set again whenever NPC_s changes.
    levels.count = static_cast<int>(levels.NPC_s.size());
    buildLevels(controller, levels);
    modeReadout(c, levelData, ModeReadout::Mode::Levels);
}

}  // namespace sl::content
