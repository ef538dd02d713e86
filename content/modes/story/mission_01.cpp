// Mission 1, Checkpoint: a road checkpoint at dawn. The player comes up the road from the
// south; the barrier, its sandbags and the guard booth are the first cover, the two huts on
// either side of the road hide the guards.

#include "_Level_Scripts/Level_1.h"
#include "content/components/MissionLook.h"
#include "content/geometry.h"
#include "content/modes/story/missions.h"
#include "content/palette.h"
#include "platform/core/object.h"

namespace sl::content {
namespace {

namespace g = geometry;
namespace p = palette;

void road(SceneObject& map) {
    g::visual(map, "Road", g::Shape::Box, p::kAsphalt, {0, 0.01f, 0}, {7, 0.02f, 60});
    for (float z = -27; z < 30; z += 6) {
        g::visual(map, "Road Marking", g::Shape::Box, p::kBarrierWhite, {0, 0.025f, z},
                  {0.2f, 0.01f, 2.5f});
    }
}

void barrier(SceneObject& map) {
    g::pillar(map, "Barrier Post", {-4.2f, 0, 4}, 0.2f, 1.3f, p::kBarrierRed);
    g::pillar(map, "Barrier Post", {4.2f, 0, 4}, 0.2f, 1.3f, p::kBarrierRed);
    SceneObject& boom =
        g::block(map, "Barrier Boom", {0, 1.05f, 4}, {8.2f, 0.16f, 0.16f}, p::kBarrierWhite);
    for (float x = -3.2f; x <= 3.3f; x += 1.6f) {
        g::visual(boom, "Stripe", g::Shape::Box, p::kBarrierRed, {x / 8.2f, 0, 0},
                  {0.1f, 1.05f, 1.05f});
    }
    // The booth beside the barrier, and the bags that close the road's shoulders.
    g::building(map, "Guard Booth", {6.2f, 0, 2.2f}, {2.0f, 2.6f, 2.0f}, p::kConcreteLight);
    g::sandbags(map, {-6.5f, 0, 5.5f}, 3.2f);
    g::sandbags(map, {9.0f, 0, 5.5f}, 3.0f);
    g::sandbags(map, {-2.0f, 0, 9.5f}, 2.6f, 10);
    g::sandbags(map, {2.6f, 0, 12.5f}, 2.6f, -8);
}

void huts(SceneObject& map) {
    g::building(map, "Hut West", {-11, 0, 15}, {5.5f, 3.0f, 4.5f}, p::kWood);
    g::building(map, "Hut East", {12, 0, 20}, {4.5f, 3.0f, 5.5f}, p::kWood);
    g::crateStack(map, {-7.5f, 0, 18.5f}, 15);
    g::crate(map, {14.5f, 0, 15.5f});
    g::drum(map, {-13.8f, 0, 11.8f});
    g::drum(map, {-13.0f, 0, 11.4f});
    g::lampPost(map, {-4.8f, 0, 13});
    g::lampPost(map, {4.8f, 0, -2});
}

void approach(SceneObject& map) {
    // The player's own cover on the way up the road.
    g::sandbags(map, {-3.5f, 0, -12}, 2.6f, -12);
    g::sandbags(map, {4.0f, 0, -6}, 2.6f, 8);
    g::crate(map, {-8, 0, -4}, 1.2f, 20);
    g::crate(map, {9, 0, -16}, 1.2f, 35);
    for (float z : {-24.0f, -12.0f, 0.0f, 24.0f}) {
        g::tree(map, {-20, 0, z});
        g::tree(map, {20, 0, z + 5});
    }
}

}  // namespace

void buildMission1(MissionContext& c) {
    g::arena(c.map, 50, 60, p::kGrass, p::kConcrete, 4);
    road(c.map);
    barrier(c.map);
    huts(c.map);
    approach(c.map);

    placeStart(c, {0, 0, -25});
    auto& script = c.mission.addComponent<game::Level_1>();
    script.spawnPoints = {&spawnPoint(c, "Guard Post West", {-7, 0, 13.5f}),
                          &spawnPoint(c, "Guard Post East", {8.5f, 0, 22})};

    // Dawn: a low orange sun from the east, a pink horizon, a morning mist.
    c.look.sunColour = Color::hex(0xffc08a);
    c.look.sunIntensity = 0.9f;
    c.look.sunAngles = {14, -65, 0};
    c.look.ambient = Color::hex(0x6a6070);
    c.look.skyTop = Color::hex(0x4d6fa8);
    c.look.skyHorizon = Color::hex(0xf2a873);
    c.look.fogColour = Color::hex(0xd9a988);
    c.look.fogStart = 30;
    c.look.fogEnd = 120;
}

}  // namespace sl::content
