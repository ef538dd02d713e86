// Mission 5, Intel: an office compound. The player crosses the yard, enters by the south
// door and fights down the corridor and through the side offices to the north hall, where
// the file lies on the commander's desk in the far corner.

#include "_Level_Scripts/Level_5.h"
#include "_Level_Scripts/pick_file.h"
#include "content/components/MissionLook.h"
#include "content/geometry.h"
#include "content/modes/story/missions.h"
#include "content/palette.h"
#include "platform/core/object.h"
#include "platform/physics/physics.h"

namespace sl::content {
namespace {

namespace g = geometry;
namespace p = palette;

constexpr float kWall = 3.2f;
constexpr unsigned kOffice = 0xb9b5a8;

// The office block spans x -15..15 and z 0..24; gaps in the walls are its doors.
void officeWalls(SceneObject& map) {
    SceneObject& o = map.createChild("Office Block");
    // Outer walls: the main door south, a side door west, a fire exit east.
    g::span(o, "Outer South", -15, 0, -2, 0, kWall, p::kConcrete);
    g::span(o, "Outer South", 2, 0, 15, 0, kWall, p::kConcrete);
    g::span(o, "Outer North", -15, 24, 15, 24, kWall, p::kConcrete);
    g::span(o, "Outer West", -15, 0, -15, 9, kWall, p::kConcrete);
    g::span(o, "Outer West", -15, 12, -15, 24, kWall, p::kConcrete);
    g::span(o, "Outer East", 15, 0, 15, 15, kWall, p::kConcrete);
    g::span(o, "Outer East", 15, 18, 15, 24, kWall, p::kConcrete);
    // The corridor from the main door, with doors into the side offices.
    for (float x : {-4.0f, 4.0f}) {
        g::span(o, "Corridor Wall", x, 0, x, 5, kWall, kOffice);
        g::span(o, "Corridor Wall", x, 7, x, 12, kWall, kOffice);
        g::span(o, "Corridor Wall", x, 14, x, 18, kWall, kOffice);
    }
    // The north hall behind the offices.
    g::span(o, "Hall Wall", -15, 18, -9, 18, kWall, kOffice);
    g::span(o, "Hall Wall", -7, 18, -2, 18, kWall, kOffice);
    g::span(o, "Hall Wall", 2, 18, 7, 18, kWall, kOffice);
    g::span(o, "Hall Wall", 9, 18, 15, 18, kWall, kOffice);
    // The side offices split in two.
    g::span(o, "Office Wall", -15, 9, -9, 9, kWall, kOffice);
    g::span(o, "Office Wall", 9, 9, 15, 9, kWall, kOffice);
    g::visual(o, "Floor Tiles", g::Shape::Box, p::kTiles, {0, 0.01f, 12}, {30, 0.02f, 24});
}

void desk(SceneObject& map, Vec3 base, float yaw) {
    SceneObject& d =
        g::block(map, "Desk", base + Vec3{0, 0.38f, 0}, {1.6f, 0.76f, 0.8f}, p::kWood, yaw);
    g::glow(d, "Screen", g::Shape::Box, p::kScreenGlow, {0.15f, 0.75f, 0.2f}, {0.3f, 0.55f, 0.05f});
}

void furniture(SceneObject& map) {
    desk(map, {-11, 0, 4}, 0);
    desk(map, {-8, 0, 6.5f}, 90);
    desk(map, {-11, 0, 14}, 0);
    desk(map, {10, 0, 3.5f}, 0);
    desk(map, {11, 0, 13}, 180);
    desk(map, {-6, 0, 21}, 0);
    desk(map, {0, 0, 21.5f}, 0);
    for (float z : {1.0f, 10.0f, 16.5f}) {
        g::block(map, "Cabinet", {-14.4f, 0.9f, z}, {0.6f, 1.8f, 0.9f}, p::kMetal);
        g::block(map, "Cabinet", {14.4f, 0.9f, z + 0.5f}, {0.6f, 1.8f, 0.9f}, p::kMetal);
    }
    g::crate(map, {-2.6f, 0, 10}, 0.9f, 10);
    g::crate(map, {2.6f, 0, 15}, 0.9f, -15);
}

void yard(SceneObject& map) {
    g::block(map, "Car", {-9, 0.75f, -10}, {2.0f, 1.5f, 4.2f}, 0x6b2a2a, 80);
    g::block(map, "Car", {10, 0.75f, -6}, {2.0f, 1.5f, 4.2f}, 0x2a3f6b, 10);
    g::sandbags(map, {-2.5f, 0, -5}, 2.6f, 8);
    g::sandbags(map, {3.5f, 0, -9}, 2.6f, -12);
    g::crateStack(map, {-18, 0, -16}, 20);
    g::crateStack(map, {19, 0, 6}, -30);
    g::lampPost(map, {-5, 0, -2});
    g::lampPost(map, {5, 0, -2});
}

// The file on the commander's desk: the object the mission shows carries the objective and
// its trigger volume; the folder is what the player sees (and what vanishes on the pick).
SceneObject& file(SceneObject& map) {
    desk(map, {12, 0, 21.5f}, 180);
    SceneObject& root = map.createChild("File");
    root.transform().setLocalPosition({12, 0, 21.5f});
    root.addComponent<BoxCollider>(Vec3{4.0f, 2.5f, 4.0f}, Vec3{0, 1.25f, 0}).isTrigger = true;
    SceneObject& folder = g::visual(root, "Folder", g::Shape::Box, p::kObjective, {0.2f, 0.8f, 0},
                                    {0.35f, 0.06f, 0.45f}, 12);
    folder.getComponent<MeshRenderer>()->material = MeshRenderer::Material::Glossy;
    objectiveMarker(folder, "INTEL", 0.6f);
    root.addComponent<game::pick_file>().file = &folder;
    root.setActive(false);  // the mission script shows it
    return root;
}

}  // namespace

void buildMission5(MissionContext& c) {
    g::arena(c.map, 50, 50, p::kAsphalt, p::kConcreteDark, 4);
    officeWalls(c.map);
    furniture(c.map);
    yard(c.map);
    SceneObject& intel = file(c.map);

    placeStart(c, {0, 0, -21});
    auto& script = c.mission.addComponent<game::Level_5>();
    script.File = &intel;
    spawnPoint(c, "West Offices", {-10, 0, 11});
    spawnPoint(c, "East Offices", {10, 0, 7});
    spawnPoint(c, "North Hall West", {-11, 0, 21});
    spawnPoint(c, "North Hall", {3, 0, 20.5f});
    spawnPoint(c, "East Annex", {11, 0, 15.5f});

    // A grey working day; the offices' screens glow.
    c.look.sunColour = Color::hex(0xe8eef2);
    c.look.sunIntensity = 0.85f;
    c.look.sunAngles = {60, 40, 0};
    c.look.ambient = Color::hex(0x7d8288);
    c.look.skyTop = Color::hex(0x7d8c99);
    c.look.skyHorizon = Color::hex(0xc2c9cf);
    c.look.fogColour = Color::hex(0xc2c9cf);
    c.look.fogStart = 30;
    c.look.fogEnd = 120;
}

}  // namespace sl::content
