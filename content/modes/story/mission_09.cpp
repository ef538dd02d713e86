// Mission 9, Crossfire: a market square at the meeting of four streets. The player holds the
// square from the south street; the three attackers come at once down the north, east and
// west streets, so every stall and the fountain is cover from one side only.

#include "_Level_Scripts/Level_9.h"
#include "content/components/MissionLook.h"
#include "content/geometry.h"
#include "content/modes/story/missions.h"
#include "content/palette.h"
#include "platform/core/object.h"

namespace sl::content {
namespace {

namespace g = geometry;
namespace p = palette;

void quarters(SceneObject& map) {
    struct Block {
        float x0, z0, x1, z1;
        unsigned colour;
    };
    // The square is x and z within -17..17; the gaps between these blocks are the streets.
    const Block blocks[] = {
        {-30, 17, -4, 30, p::kBrick},          {4, 17, 30, 30, 0x9b8a6e},
        {-30, 4, -17, 17, p::kConcrete},       {17, 4, 30, 17, p::kBrick},
        {-30, -17, -17, -4, 0x9b8a6e},         {17, -17, 30, -4, p::kConcrete},
        {-30, -30, -4, -17, p::kConcreteDark}, {4, -30, 30, -17, p::kBrick},
    };
    int n = 0;
    for (const Block& b : blocks) {
        g::footprint(map, "Building", b.x0, b.z0, b.x1, b.z1, 6.0f + static_cast<float>(n++ % 3),
                     b.colour);
    }
}

void stall(SceneObject& map, Vec3 base, float yaw, unsigned cloth) {
    SceneObject& s = map.createChild("Stall");
    s.transform().setLocalPosition(base);
    s.transform().setLocalRotation(Quat::euler(0, yaw, 0));
    g::block(s, "Counter", {0, 0.5f, 0}, {3.0f, 1.0f, 1.0f}, p::kWood);
    for (float x : {-1.4f, 1.4f}) {
        g::visual(s, "Post", g::Shape::Box, p::kWoodDark, {x, 1.2f, 0.6f}, {0.1f, 2.4f, 0.1f});
    }
    g::visual(s, "Canopy", g::Shape::Box, cloth, {0, 2.45f, 0.2f}, {3.4f, 0.08f, 2.0f});
    g::crate(s, {0.6f, 1.0f, 0}, 0.5f);
}

void square(SceneObject& map) {
    g::visual(map, "Paving", g::Shape::Box, p::kTiles, {0, 0.01f, 0}, {34, 0.02f, 34});
    g::pillar(map, "Fountain", {0, 0, 2}, 2.0f, 0.9f, p::kConcreteLight);
    g::pillar(map, "Fountain Column", {0, 0, 2}, 0.3f, 2.2f, p::kConcreteLight);
    stall(map, {-9, 0, 9}, 20, 0xc23b22);
    stall(map, {9, 0, 10}, -30, 0x2f6fb0);
    stall(map, {-10, 0, -7}, -10, 0xe0b030);
    stall(map, {10, 0, -6}, 15, 0x3f9a4a);
    g::block(map, "Cart", {4, 0.6f, 11}, {1.6f, 0.8f, 2.6f}, p::kWood, 70);
    g::crateStack(map, {-13, 0, 1}, 10);
    g::crateStack(map, {13, 0, 3}, -20);
    g::sandbags(map, {0, 0, -12}, 3.0f);
    for (Vec3 l : {Vec3{-15.5f, 0, 15.5f}, Vec3{15.5f, 0, 15.5f}, Vec3{-15.5f, 0, -15.5f},
                   Vec3{15.5f, 0, -15.5f}}) {
        g::lampPost(map, l);
    }
}

}  // namespace

void buildMission9(MissionContext& c) {
    g::arena(c.map, 60, 60, p::kAsphalt, p::kConcreteDark, 5);
    quarters(c.map);
    square(c.map);

    placeStart(c, {0, 0, -26});
    auto& script = c.mission.addComponent<game::Level_9>();
    script.spawnPoint = &spawnPoint(c, "North Street", {0, 0, 27});
    script.spawnpoint1 = &spawnPoint(c, "East Street", {27, 0, 0});
    script.spawnpoint2 = &spawnPoint(c, "West Street", {-27, 0, 0});

    // A warm late afternoon: long shadows across the square.
    c.look.sunColour = Color::hex(0xffd9a0);
    c.look.sunIntensity = 1.05f;
    c.look.sunAngles = {32, -140, 0};
    c.look.ambient = Color::hex(0x7a6e66);
    c.look.skyTop = Color::hex(0x5b8cc4);
    c.look.skyHorizon = Color::hex(0xf0d2a6);
    c.look.fogColour = Color::hex(0xe6cfa8);
    c.look.fogStart = 40;
    c.look.fogEnd = 150;
}

}  // namespace sl::content
