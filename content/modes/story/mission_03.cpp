// Mission 3, Watchtower: a walled courtyard round a wooden watchtower at noon. The sentry
// stands on the platform behind its rail; the courtyard's carts and crates cover the way in.

#include "_Level_Scripts/Level_3.h"
#include "content/components/MissionLook.h"
#include "content/geometry.h"
#include "content/modes/story/missions.h"
#include "content/palette.h"
#include "platform/core/object.h"

namespace sl::content {
namespace {

namespace g = geometry;
namespace p = palette;

constexpr float kPlatform = 3.2f;  // height of the platform's top

void tower(SceneObject& map, Vec3 base) {
    SceneObject& t = map.createChild("Watchtower");
    t.transform().setLocalPosition(base);
    for (float x : {-1.5f, 1.5f}) {
        for (float z : {-1.5f, 1.5f})
            g::pillar(t, "Leg", {x, 0, z}, 0.16f, kPlatform, p::kWoodDark);
    }
    g::block(t, "Platform", {0, kPlatform - 0.15f, 0}, {3.6f, 0.3f, 3.6f}, p::kWood);
    // The rail keeps the sentry up there and leaves its head in view.
    const float rail = kPlatform + 0.45f;
    g::block(t, "Rail North", {0, rail, 1.7f}, {3.6f, 0.9f, 0.12f}, p::kWoodDark);
    g::block(t, "Rail South", {0, rail, -1.7f}, {3.6f, 0.9f, 0.12f}, p::kWoodDark);
    g::block(t, "Rail East", {1.7f, rail, 0}, {0.12f, 0.9f, 3.6f}, p::kWoodDark);
    g::block(t, "Rail West", {-1.7f, rail, 0}, {0.12f, 0.9f, 3.6f}, p::kWoodDark);
    for (float x : {-1.6f, 1.6f}) {
        for (float z : {-1.6f, 1.6f}) {
            g::visual(t, "Roof Post", g::Shape::Box, p::kWoodDark, {x, kPlatform + 1.2f, z},
                      {0.12f, 2.4f, 0.12f});
        }
    }
    g::visual(t, "Roof", g::Shape::Box, p::kRoof, {0, kPlatform + 2.5f, 0}, {4.2f, 0.25f, 4.2f});
    for (float y = 0.4f; y < kPlatform; y += 0.45f) {
        g::visual(t, "Ladder Rung", g::Shape::Box, p::kWood, {0, y, -1.9f}, {0.7f, 0.06f, 0.06f});
    }
}

void courtyard(SceneObject& map) {
    g::sandbags(map, {-5, 0, -6}, 3.0f, 15);
    g::sandbags(map, {6, 0, -3}, 3.0f, -20);
    g::crateStack(map, {-10, 0, 2}, 30);
    g::crateStack(map, {11, 0, 9}, -10);
    g::crate(map, {3, 0, 15}, 1.2f, 12);
    // A hay cart and a well.
    g::block(map, "Cart", {-6, 0.7f, 13}, {1.8f, 0.9f, 3.0f}, p::kWood, 25);
    g::pillar(map, "Well", {8, 0, -11}, 1.0f, 0.9f, p::kConcreteLight);
    g::footprint(map, "Stable", -21, 12, -13, 21, 3.5f, p::kBrick);
    g::footprint(map, "Store", 14, 14, 21, 21, 3.5f, p::kBrick);
    g::drum(map, {12.8f, 0, 12.5f});
}

}  // namespace

void buildMission3(MissionContext& c) {
    g::arena(c.map, 44, 44, 0x9a8662, p::kBrick, 5);
    tower(c.map, {0, 0, 8});
    courtyard(c.map);

    placeStart(c, {0, 0, -18});
    auto& script = c.mission.addComponent<game::Level_3>();
    script.spawnPoint = &spawnPoint(c, "Sentry Post", {0, kPlatform, 8.4f});

    // Noon: a high white sun, a deep blue sky, little fog.
    c.look.sunColour = Color::hex(0xfff4dc);
    c.look.sunIntensity = 1.05f;
    c.look.sunAngles = {78, 15, 0};
    c.look.ambient = Color::hex(0x7a7f85);
    c.look.skyTop = Color::hex(0x3f7fd1);
    c.look.skyHorizon = Color::hex(0xbcd6ee);
    c.look.fogColour = Color::hex(0xbcd6ee);
    c.look.fogStart = 50;
    c.look.fogEnd = 180;
}

}  // namespace sl::content
