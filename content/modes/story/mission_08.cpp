// Mission 8, Blackout: a hilltop relay station under a stormy sky. Antenna masts stand round
// the compound; the communication equipment sits at the north end behind the generators, so
// the player fights across the whole hilltop to plant the charge.

#include "_Level_Scripts/Comunication_Equipment_Destroy.h"
#include "_Level_Scripts/Level_8.h"
#include "content/components/MissionLook.h"
#include "content/geometry.h"
#include "content/modes/story/missions.h"
#include "content/palette.h"
#include "platform/core/object.h"

namespace sl::content {
namespace {

namespace g = geometry;
namespace p = palette;

// The parts go straight into the map with no parent of their own, so each one has to add base
// itself.
void mast(SceneObject& map, Vec3 base) {
    g::pillar(map, "Antenna Mast", base, 0.18f, 14, p::kMetal);
    // Bars come at 3, 6.5, 10 and 13.5; the next step, 17, is past the mast's top at 14.
    for (float y = 3; y < 14; y += 3.5f) {
        g::visual(map, "Mast Bar", g::Shape::Box, p::kMetalDark, base + Vec3{0, y, 0},
                  {1.6f, 0.08f, 0.08f});
    }
    g::glow(map, "Beacon", g::Shape::Sphere, p::kBarrierRed, base + Vec3{0, 14.2f, 0},
            {0.35f, 0.35f, 0.35f});
}

void compound(SceneObject& map) {
    for (Vec3 m : {Vec3{-22, 0, -18}, Vec3{22, 0, -16}, Vec3{-20, 0, 22}, Vec3{24, 0, 24}})
        mast(map, m);
    g::footprint(map, "Control Shed", -18, 2, -10, 9, 3.2f, p::kConcreteLight);
    g::footprint(map, "Store Shed", 14, 4, 20, 10, 3.0f, p::kMetal);
    for (float x : {-4.0f, 0.0f}) {
        g::block(map, "Generator", {x, 0.8f, 11}, {2.6f, 1.6f, 1.6f}, 0x5b6b3f);
    }
    g::sandbags(map, {-6, 0, -8}, 3.0f, 10);
    g::sandbags(map, {7, 0, -4}, 3.0f, -15);
    g::sandbags(map, {-12, 0, 16}, 2.6f, 30);
    g::crateStack(map, {12, 0, 15}, 20);
    // The hilltop's rocks and the fence along its edge.
    float yaw = 0;
    for (Vec3 r :
         {Vec3{-25, 0, 0}, Vec3{25, 0, 8}, Vec3{-8, 0, -22}, Vec3{10, 0, -20}, Vec3{0, 0, 27}}) {
        // The yaw is raised before it is used, so the first rock is turned by 41 degrees and the
        // last by 205. Lifting the centre by 0.7, half the height, sets the rock on the ground.
        g::block(map, "Rock", r + Vec3{0, 0.7f, 0}, {2.6f, 1.4f, 2.0f}, p::kRock, yaw += 41);
    }
    // Whole steps of 4 are exact in a float, so the last post at x 28 is not lost to rounding.
    // That makes 15 posts, and the wire, 56 long and centred on 0, ends at the outer two. A change
    // to the range needs a new wire length.
    for (float x = -28; x <= 28; x += 4) {
        g::visual(map, "Fence Post", g::Shape::Box, p::kMetalDark, {x, 1.2f, -28.5f},
                  {0.08f, 2.4f, 0.08f});
    }
    g::visual(map, "Fence Wire", g::Shape::Box, p::kMetal, {0, 2.2f, -28.5f}, {56, 0.04f, 0.04f});
}

void equipmentLook(SceneObject& target) {
    for (float x : {-1.6f, 0.0f, 1.6f}) {
        SceneObject& cabinet =
            g::block(target, "Cabinet", {x, 1.0f, 0}, {1.2f, 2.0f, 0.8f}, p::kMetal);
        // A block's children are measured in fractions of its size, like the stripes on mission
        // 1's barrier boom. Here -0.51 of the 0.8 depth is about -0.41, just outside the front
        // face at -0.4; at -0.5 or less the strip would sink into the cabinet.
        g::glow(cabinet, "Lamps", g::Shape::Box, 0x6cff7a, {0, 0.3f, -0.51f}, {0.6f, 0.05f, 0.02f});
    }
    g::pillar(target, "Dish Post", {0, 0, 1.6f}, 0.12f, 2.6f, p::kMetalDark);
    // Squashing the sphere to 0.4 along z makes a disc, which the pitch then tilts off the
    // vertical.
    g::visual(target, "Dish", g::Shape::Sphere, p::kConcreteLight, {0, 3.0f, 1.6f},
              {2.2f, 2.2f, 0.4f})
        .transform()
        .setLocalRotation(Quat::euler(-25, 0, 0));
    g::visual(target, "Cables", g::Shape::Box, 0x111111, {0, 0.05f, -1.5f}, {3.5f, 0.06f, 1.5f});
    objectiveMarker(target, "RELAY", 3.6f);
}

// The sparks hang at heights from 1.6 to 2.2, well above the wreck's top at 0.8.
void sparks(SceneObject& particles) {
    for (Vec3 s : {Vec3{-1.2f, 2.1f, -0.5f}, Vec3{0.6f, 1.6f, -0.5f}, Vec3{1.9f, 2.2f, -0.4f}}) {
        g::glow(particles, "Spark", g::Shape::Sphere, p::kSparks, s, {0.18f, 0.18f, 0.18f});
    }
}

}  // namespace

void buildMission8(MissionContext& c) {
    g::arena(c.map, 60, 60, p::kRock, 0x5a5650, 3);
    compound(c.map);

    // The steps match mission 6: create the site, dress its target, wreck and particles, wire the
    // demolition script, then give the root to the level script. The dressing uses coordinates
    // local to the site, so moving the relay takes only this position.
    DemolitionSite site = demolitionSite(c.map, "Relay", {6, 0, 19}, 0, {8, 3, 6});
    equipmentLook(*site.target);
    // The wreck is 4.6 wide, a little more than the row of three cabinets, which spans x -2.2 to
    // 2.2.
    g::block(*site.blast, "Wreck", {0, 0.4f, 0}, {4.6f, 0.8f, 1.0f}, 0x262422);
    sparks(*site.particles);
    wireDemolition<game::Comunication_Equipment_Destroy>(site);

    placeStart(c, {0, 0, -26});
    auto& script = c.mission.addComponent<game::Level_8>();
    script.Communication_Equip = site.root;
    // The two shed points lie outside, beyond the north walls at z 9 and 10, which puts the sheds
    // between them and a player coming from the south. Moving a shed means moving its point too.
    spawnPoint(c, "Control Shed", {-14, 0, 12});
    spawnPoint(c, "Store Shed", {17, 0, 14});
    spawnPoint(c, "Relay", {2, 0, 24});
    spawnPoint(c, "Generators", {-6, 0, 5});
    spawnPoint(c, "East Edge", {20, 0, -2});

    // A storm coming in: a dim violet light and a low grey sky.
    c.look.sunColour = Color::hex(0xc6c9e8);
    c.look.sunIntensity = 0.7f;
    c.look.sunAngles = {30, 150, 0};
    c.look.ambient = Color::hex(0x50566a);
    c.look.skyTop = Color::hex(0x39435e);
    c.look.skyHorizon = Color::hex(0x8f95a8);
    c.look.fogColour = Color::hex(0x7f8597);
    // The relay is about 45 from the start, so it is first seen through some fog.
    c.look.fogStart = 25;
    c.look.fogEnd = 110;
}

}  // namespace sl::content
