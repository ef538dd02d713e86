// Mission 4, Long Shot: an open valley in the haze, a ridge across it, and one officer far
// off by a ruined hut. The sniper rifle waits in a crate at the start point; the ridge and the
// rocks let the player close in if the first shot misses.

#include <cmath>

#include "_Level_Scripts/Level_4.h"
#include "content/components/MissionLook.h"
#include "content/geometry.h"
#include "content/modes/story/missions.h"
#include "content/palette.h"
#include "content/scenes/player_rig.h"
#include "platform/core/object.h"
#include "platform/kit/weapons/weapon_behaviour.h"

namespace sl::content {
namespace {

namespace g = geometry;
namespace p = palette;

constexpr Vec3 kStart{-8, 0, -34};
constexpr Vec3 kOfficer{12, 0, 33};

void valley(SceneObject& map) {
    g::block(map, "Ridge West", {-14, 0.8f, 6}, {30, 1.6f, 3.5f}, p::kRock, 4);
    g::block(map, "Ridge East", {18, 0.65f, 12}, {22, 1.3f, 3}, p::kRock, -6);
    const Vec3 rocks[] = {{-22, 0, -18}, {-4, 0, -20}, {14, 0, -14}, {24, 0, -4},
                          {-26, 0, 20},  {2, 0, 22},   {26, 0, 26},  {-10, 0, 30}};
    float yaw = 10;
    for (Vec3 r : rocks) {
        g::block(map, "Rock", r + Vec3{0, 0.6f, 0}, {2.2f, 1.2f, 1.8f}, p::kRock, yaw);
        yaw += 37;
    }
    for (Vec3 t : {Vec3{-30, 0, -30}, Vec3{-18, 0, -8}, Vec3{8, 0, -26}, Vec3{30, 0, -20},
                   Vec3{-30, 0, 10}, Vec3{28, 0, 6}, Vec3{-20, 0, 34}, Vec3{30, 0, 34}}) {
        g::tree(map, t, 6);
    }
}

void officerPost(SceneObject& map) {
    // The ruined hut: three broken walls and a fallen roof.
    g::span(map, "Ruin Wall", 14, 36, 20, 36, 2.6f, p::kConcreteDark);
    g::span(map, "Ruin Wall", 20, 30, 20, 36, 1.8f, p::kConcreteDark);
    g::span(map, "Ruin Wall", 14, 33, 14, 36, 1.2f, p::kConcreteDark);
    g::block(map, "Fallen Roof", {17, 0.35f, 32}, {4, 0.3f, 3}, p::kRoof, 18);
    g::sandbags(map, {11, 0, 29}, 3.0f, -10);
    g::crate(map, {8.5f, 0, 31}, 1.0f, 25);
}

}  // namespace

void buildMission4(MissionContext& c) {
    g::arena(c.map, 80, 80, p::kGrass, p::kRock, 4);
    valley(c.map);
    officerPost(c.map);

    // Facing the officer from the start.
    const float yaw = std::atan2(kOfficer.x - kStart.x, kOfficer.z - kStart.z) * kRadToDeg;
    placeStart(c, kStart, yaw);
    SceneObject& crate = g::block(c.map, "Rifle Crate", kStart + Vec3{1.6f, 0.3f, 1.2f},
                                  {1.6f, 0.6f, 0.6f}, p::kArmyGreenDark, yaw);
    SceneObject& scarf = g::visual(c.map, "Scarf", g::Shape::Box, p::kTornRed,
                                   kStart + Vec3{1.6f, 0.62f, 1.2f}, {0.5f, 0.04f, 0.3f}, yaw + 20);

    auto& script = c.mission.addComponent<game::Level_4>();
    script.spawnPoint = &spawnPoint(c, "Officer", kOfficer);
    script.sniper = &c.player.sniper->object();
    script.sniper_unlock = &crate;
    script.scarf = &scarf;

    // Haze: a milky sun and fog that swallows the far side of the valley.
    c.look.sunColour = Color::hex(0xf5e9cc);
    c.look.sunIntensity = 0.95f;
    c.look.sunAngles = {35, -20, 0};
    c.look.ambient = Color::hex(0x7b7c78);
    c.look.skyTop = Color::hex(0x9fb3c4);
    c.look.skyHorizon = Color::hex(0xd5d3c9);
    c.look.fogColour = Color::hex(0xc9c8bf);
    c.look.fogStart = 15;
    c.look.fogEnd = 110;
}

}  // namespace sl::content
