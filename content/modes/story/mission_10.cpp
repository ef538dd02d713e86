// Mission 10, Headhunter: the floor of a ruined factory. Rows of columns, broken walls, the
// machines and the dead conveyor make a maze of short sight lines where heads pop up over
// cover: the squad of eight arrives in waves from the far end and the sides.

#include "_Level_Scripts/Level_10.h"
#include "content/components/MissionLook.h"
#include "content/geometry.h"
#include "content/modes/story/missions.h"
#include "content/palette.h"
#include "platform/core/object.h"

namespace sl::content {
namespace {

namespace g = geometry;
namespace p = palette;

void structure(SceneObject& map) {
    for (float x = -25; x <= 25; x += 10) {
        for (float z = -10; z <= 20; z += 10) {
            g::block(map, "Column", {x, 3.5f, z}, {0.8f, 7, 0.8f}, p::kConcreteDark);
        }
    }
    // Roof beams overhead, and the holes where the roof fell in.
    for (float z = -10; z <= 20; z += 10) {
        g::visual(map, "Beam", g::Shape::Box, p::kRust, {0, 7.2f, z}, {70, 0.5f, 0.4f});
    }
    g::span(map, "Broken Wall", -20, 4, -12, 4, 2.2f, p::kConcrete);
    g::span(map, "Broken Wall", 8, -4, 16, -4, 1.6f, p::kConcrete);
    g::span(map, "Broken Wall", 18, 10, 18, 17, 2.6f, p::kConcrete);
    g::span(map, "Broken Wall", -6, 14, 2, 14, 1.2f, p::kConcrete);
}

void machines(SceneObject& map) {
    g::block(map, "Conveyor", {-2, 0.5f, 6}, {22, 1.0f, 1.4f}, p::kMetal);
    for (float x : {-8.0f, 4.0f}) {
        g::block(map, "Roller", {x, 1.1f, 6}, {0.8f, 0.2f, 1.6f}, p::kMetalDark);
    }
    g::block(map, "Press", {-22, 1.2f, -4}, {3.0f, 2.4f, 2.4f}, p::kRust);
    g::block(map, "Press", {22, 1.2f, 4}, {3.0f, 2.4f, 2.4f}, p::kRust);
    g::block(map, "Lathe", {12, 0.7f, 18}, {3.5f, 1.4f, 1.4f}, p::kMetal);
    g::block(map, "Lathe", {-14, 0.7f, 18}, {3.5f, 1.4f, 1.4f}, p::kMetal);
    g::block(map, "Boiler", {28, 1.8f, 18}, {4, 3.6f, 4}, p::kMetalDark);
    g::crateStack(map, {-28, 0, 10}, 15);
    g::crateStack(map, {6, 0, -12}, -10);
    g::sandbags(map, {-4, 0, -8}, 3.0f, 5);
    g::sandbags(map, {4, 0, -14}, 2.6f, -8);
    float yaw = 0;
    for (Vec3 r : {Vec3{-10, 0, -2}, Vec3{14, 0, 8}, Vec3{-24, 0, 16}, Vec3{2, 0, 18}}) {
        g::block(map, "Rubble", r + Vec3{0, 0.4f, 0}, {1.8f, 0.8f, 1.4f}, p::kConcrete, yaw += 33);
    }
    g::explosiveDrum(map, {-18, 0, 8});
    g::explosiveDrum(map, {20, 0, -8});
}

}  // namespace

void buildMission10(MissionContext& c) {
    g::arena(c.map, 70, 50, p::kConcrete, p::kConcreteDark, 7);
    structure(c.map);
    machines(c.map);

    placeStart(c, {0, 0, -21});
    c.mission.addComponent<game::Level_10>();
    // The first three are the squad's point men; the fourth comes when the first falls; the
    // rest draw from all six.
    spawnPoint(c, "North West", {-22, 0, 20});
    spawnPoint(c, "North", {0, 0, 21});
    spawnPoint(c, "North East", {24, 0, 12});
    spawnPoint(c, "West Floor", {-26, 0, 2});
    spawnPoint(c, "East Floor", {26, 0, -2});
    spawnPoint(c, "Conveyor", {8, 0, 10});

    // Gloom under a broken roof: a cold green-grey light through the holes.
    c.look.sunColour = Color::hex(0xb8c4b0);
    c.look.sunIntensity = 0.6f;
    c.look.sunAngles = {65, 30, 0};
    c.look.ambient = Color::hex(0x4c5450);
    c.look.skyTop = Color::hex(0x4a5550);
    c.look.skyHorizon = Color::hex(0x7d877f);
    c.look.fogColour = Color::hex(0x5d665f);
    c.look.fogStart = 20;
    c.look.fogEnd = 90;
}

}  // namespace sl::content
