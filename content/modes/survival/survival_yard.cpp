// Survival Yard: a walled compound 70 m across, the player in the middle among crates and
// sandbags, with gates and alleys round it where the waves come in. The points stand beyond a
// rifleman's reach of the middle, so a wave walks in before it opens fire (play-tested: from
// 17 m three riflemen took half the player's hit points before the first could be aimed at).

#include <cmath>

#include "_Level_Scripts/Survival_Manager.h"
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

constexpr float kHalf = 35.0f;
constexpr int kSpawnPoints = 16;

void buildYard(SceneObject& map) {
    g::arena(map, 2 * kHalf, 2 * kHalf, p::kSand, p::kConcreteDark, 5);
    // Four sheds at the corners, their roofs out of reach.
    const float c = 27.0f;
    for (auto [x, z] : {std::pair{-c, -c}, {c, -c}, {-c, c}, {c, c}})
        g::building(map, "Shed", {x, 0, z}, {5, 4.5f, 5}, p::kConcreteLight);
    // A ring of cover round the middle, open enough to turn and shoot.
    g::sandbags(map, {0, 0, 6}, 3.0f);
    g::sandbags(map, {0, 0, -6}, 3.0f);
    g::sandbags(map, {6, 0, 0}, 3.0f, 90);
    g::sandbags(map, {-6, 0, 0}, 3.0f, 90);
    g::crateStack(map, {9, 0, 9}, 20);
    g::crateStack(map, {-9, 0, -9}, 200);
    g::crate(map, {-10, 0, 8}, 1.2f, 10);
    g::crate(map, {10, 0, -8}, 1.2f, 35);
    g::drum(map, {3, 0, 12});
    g::drum(map, {-12, 0, 2});
    g::explosiveDrum(map, {12, 0, 3});
    g::explosiveDrum(map, {-3, 0, -13});
    // Gates: dark gaps painted on the walls where the waves come in.
    for (float x : {-10.0f, 10.0f}) {
        g::visual(map, "Gate", g::Shape::Box, p::kMetalDark, {x, 1.6f, kHalf - 0.25f},
                  {3.2f, 3.2f, 0.1f});
        g::visual(map, "Gate", g::Shape::Box, p::kMetalDark, {x, 1.6f, -kHalf + 0.25f},
                  {3.2f, 3.2f, 0.1f});
    }
}

// Sixteen points round the middle, alternately near the walls and in the alleys between the
// sheds.
void buildSpawnPoints(SceneObject& holder) {
    for (int i = 0; i < kSpawnPoints; ++i) {
        const float angle = static_cast<float>(i) * (360.0f / kSpawnPoints) * kDegToRad;
        const float radius = i % 2 == 0 ? 31.0f : 27.0f;
        SceneObject& p = point(holder, "Spawn " + std::to_string(i + 1),
                               {radius * std::sin(angle), 0, radius * std::cos(angle)});
        // Facing the middle: the enemies a point takes stand turned as it is.
        p.transform().setLocalRotation(Quat::euler(0, angle * kRadToDeg + 180.0f, 0));
    }
}

}  // namespace

void buildSurvival(ModeContext& c, SceneObject& survivalMode) {
    MissionLook& look = modeLook(c, survivalMode);
    look.sunColour = Color::hex(0xffe2b8);
    look.sunIntensity = 1.0f;
    look.sunAngles = {38, 60, 0};
    look.ambient = Color::hex(0x6f6a60);
    look.skyTop = Color::hex(0x6f93bd);
    look.skyHorizon = Color::hex(0xe3d2b0);
    look.fogColour = Color::hex(0xd8c8a8);
    look.fogStart = 35;
    look.fogEnd = 140;
    playerStart(survivalMode, {0, 0, -2}, 0);
    buildYard(modeMap(survivalMode, "Survival Yard"));

    SceneObject& controller = survivalMode.createChild("Survival_Manager");
    buildSpawnPoints(controller.createChild("Spawn Points"));
    auto& survival = controller.addComponent<game::Survival_Manager>();
    survival.NPCS = soldierTemplates();
    modeReadout(c, survivalMode, ModeReadout::Mode::Survival);
}

}  // namespace sl::content
