// Mission 2, Supply Road: a dirt road between two warehouses on an overcast afternoon. The
// escort waits by the parked truck; crates along the warehouse walls give cover all the way.

#include "_Level_Scripts/Level_2.h"
#include "content/components/MissionLook.h"
#include "content/geometry.h"
#include "content/modes/story/missions.h"
#include "content/palette.h"
#include "platform/core/object.h"

namespace sl::content {
namespace {

namespace g = geometry;
namespace p = palette;

// The parts are children of one object, so base and yaw move the whole truck and the numbers below
// are local, with the cab towards +z. The cab's front face lies at 3.1 + 1.0 = 4.1; the
// windscreen, centred on 4.11 and 0.04 thick, stands just proud of it and so stays visible.
void truck(SceneObject& map, Vec3 base, float yaw) {
    SceneObject& t = map.createChild("Truck");
    t.transform().setLocalPosition(base);
    t.transform().setLocalRotation(Quat::euler(0, yaw, 0));
    g::block(t, "Cab", {0, 1.3f, 3.1f}, {2.4f, 2.2f, 2.0f}, p::kArmyGreen);
    g::visual(t, "Windscreen", g::Shape::Box, 0x2c3a44, {0, 1.8f, 4.11f}, {2.0f, 0.8f, 0.04f});
    g::block(t, "Cargo", {0, 1.7f, -0.6f}, {2.5f, 2.6f, 5.2f}, p::kArmyGreenDark);
    for (float z : {3.0f, -0.2f, -2.4f}) {
        for (float x : {-1.25f, 1.25f}) {
            // The cylinder's axis starts out upright, and the 90 degree roll lays it across the
            // truck as an axle.
            g::visual(t, "Wheel", g::Shape::Cylinder, p::kTyre, {x, 0.5f, z}, {1.0f, 0.15f, 1.0f})
                .transform()
                .setLocalRotation(Quat::euler(0, 0, 90));
        }
    }
}

void warehouses(SceneObject& map) {
    g::footprint(map, "Warehouse West", -29, -10, -15, 18, 6.5f, p::kMetal);
    g::footprint(map, "Warehouse East", 15, -4, 29, 26, 6.5f, p::kConcrete);
    // Each door is centred on its wall by hand: z -10..18 gives 4 in the west, z -4..26 gives 11
    // in the east. Move a warehouse and its door has to follow.
    g::visual(map, "Door West", g::Shape::Box, p::kMetalDark, {-14.95f, 2, 4}, {0.1f, 4, 5});
    g::visual(map, "Door East", g::Shape::Box, p::kMetalDark, {14.95f, 2, 11}, {0.1f, 4, 5});
    // The yaw comes from the position, which turns the stacks differently: -18, 6 and 36 degrees.
    for (float z : {-6.0f, 2.0f, 12.0f})
        g::crateStack(map, {-12.5f, 0, z}, z * 3);
    for (float z : {0.0f, 8.0f, 20.0f})
        g::crateStack(map, {12.5f, 0, z}, -z * 2);
    g::crate(map, {-3, 0, 18}, 1.2f, 30);
    g::crate(map, {-4.2f, 0, 18.8f}, 1.0f, 10);
    g::crateStack(map, {9, 0, 30}, 40);
    g::crateStack(map, {-9, 0, 28}, -25);
}

}  // namespace

void buildMission2(MissionContext& c) {
    g::arena(c.map, 60, 70, p::kDirt, p::kConcreteDark, 4.5f);
    g::visual(c.map, "Road", g::Shape::Box, p::kSand, {0, 0.01f, 0}, {8, 0.02f, 70});
    warehouses(c.map);
    truck(c.map, {3, 0, 10}, 8);
    g::sandbags(c.map, {-2.5f, 0, -10}, 2.6f, 5);
    g::sandbags(c.map, {4.0f, 0, -2}, 2.6f, -10);
    g::explosiveDrum(c.map, {7, 0, 16});
    g::drum(c.map, {7.6f, 0, 16.7f});
    for (float z : {-30.0f, -22.0f})
        g::tree(c.map, {-24, 0, z});

    placeStart(c, {0, 0, -30});
    auto& script = c.mission.addComponent<game::Level_2>();
    // The script is given addresses, so the spawn points must live as long as it uses them.
    script.spawnPoints = {&spawnPoint(c, "Escort Lead", {-4, 0, 22}),
                          &spawnPoint(c, "Escort Rear", {7, 0, 27})};

    // An overcast afternoon: flat grey light, a pale sky.
    c.look.sunColour = Color::hex(0xdfe3e6);
    c.look.sunIntensity = 0.8f;
    c.look.sunAngles = {55, 20, 0};
    c.look.ambient = Color::hex(0x6f757c);
    c.look.skyTop = Color::hex(0x8a96a3);
    c.look.skyHorizon = Color::hex(0xc3c9ce);
    c.look.fogColour = Color::hex(0xb9bfc4);
    // The escort's lead stands about 52 from the start, already past the point where the fog
    // begins.
    c.look.fogStart = 35;
    c.look.fogEnd = 150;
}

}  // namespace sl::content
