// Mission 6, Armour: a motor pool with two hangars facing each other across the yard and a
// tank parked at the far end between them. Trucks and drums break up the yard; the crew comes
// out of the hangars.

#include "_Level_Scripts/Destroy_Tank.h"
#include "_Level_Scripts/Level_6.h"
#include "content/components/MissionLook.h"
#include "content/geometry.h"
#include "content/modes/story/missions.h"
#include "content/palette.h"
#include "platform/core/object.h"

namespace sl::content {
namespace {

namespace g = geometry;
namespace p = palette;

// A hangar open towards `facing` (+1: east, -1: west), 12 wide, 18 deep, 6.5 tall.
void hangar(SceneObject& map, const char* name, float x, float z, float facing) {
    SceneObject& h = map.createChild(name);
    h.transform().setLocalPosition({x, 0, z});
    // Everything along x is derived from facing, so one function builds both hangars. With facing
    // 1 the back wall is at -6 and the mouth at 6; with -1 they swap.
    const float back = -facing * 6;
    g::span(h, "Back", back, -9, back, 9, 6.5f, p::kMetal, 0.5f);
    g::span(h, "Side", back, -9, facing * 6, -9, 6.5f, p::kMetal, 0.5f);
    g::span(h, "Side", back, 9, facing * 6, 9, 6.5f, p::kMetal, 0.5f);
    // Centred on 6.7 and 0.4 thick, the roof starts at 6.5, right on top of the walls, and
    // overhangs their lines by 0.3 on every side.
    g::block(h, "Roof", {0, 6.7f, 0}, {12.6f, 0.4f, 18.6f}, p::kRoof);
    // Adding facing times a distance steps from the back wall into the hangar whichever way it
    // opens: the crates land at x -4.5 or 4.5, the workbench at -5 or 5.
    g::crateStack(h, {back + facing * 1.5f, 0, 5}, 10);
    g::block(h, "Workbench", {back + facing * 1.0f, 0.45f, -4}, {1.0f, 0.9f, 3.0f}, p::kWoodDark);
}

void truck(SceneObject& map, Vec3 base, float yaw) {
    SceneObject& t = map.createChild("Truck");
    t.transform().setLocalPosition(base);
    t.transform().setLocalRotation(Quat::euler(0, yaw, 0));
    g::block(t, "Cab", {0, 1.3f, 2.9f}, {2.4f, 2.2f, 1.8f}, p::kArmyGreen);
    g::block(t, "Bed", {0, 1.1f, -0.8f}, {2.5f, 1.2f, 5.0f}, p::kArmyGreenDark);
}

// The tank: hull, tracks and turret, all solid, with the objective's marker over it.
void tankLook(SceneObject& target) {
    // The heights have to agree: the hull's top is 1.0 + 0.55 = 1.55, which is also the turret's
    // underside, 1.95 - 0.4. The tracks reach in to x 1.5, overlapping the hull's side at 1.6 so
    // that no gap shows.
    g::block(target, "Hull", {0, 1.0f, 0}, {3.2f, 1.1f, 6.2f}, p::kArmyGreen);
    g::block(target, "Track", {-1.85f, 0.5f, 0}, {0.7f, 1.0f, 6.6f}, p::kTyre);
    g::block(target, "Track", {1.85f, 0.5f, 0}, {0.7f, 1.0f, 6.6f}, p::kTyre);
    g::block(target, "Turret", {0, 1.95f, -0.3f}, {2.2f, 0.8f, 2.8f}, p::kArmyGreenDark);
    // The barrel's length is given along y, and the 90 degree pitch then lays it along z, out over
    // the front of the hull.
    g::visual(target, "Gun", g::Shape::Cylinder, p::kArmyGreenDark, {0, 2.0f, 2.9f},
              {0.22f, 1.8f, 0.22f})
        .transform()
        .setLocalRotation(Quat::euler(90, 0, 0));
    g::visual(target, "Star", g::Shape::Box, 0xd8d2b0, {1.61f, 1.05f, 0.6f}, {0.02f, 0.5f, 0.5f});
    objectiveMarker(target, "TANK", 3.4f);
}

// Fixed shapes stand in for a plume over the tank's rear: the second ball is higher, larger and
// further back than the first.
void engineSmoke(SceneObject& particles) {
    g::visual(particles, "Smoke", g::Shape::Sphere, p::kSmoke, {0, 2.6f, -2.6f},
              {0.8f, 0.8f, 0.8f});
    g::visual(particles, "Smoke", g::Shape::Sphere, p::kSmoke, {0.3f, 3.4f, -2.9f},
              {1.0f, 1.0f, 1.0f});
    g::glow(particles, "Ember", g::Shape::Sphere, p::kFire, {0, 1.7f, -3.0f},
            {0.25f, 0.25f, 0.25f});
}

void yard(SceneObject& map) {
    truck(map, {-9, 0, -8}, 12);
    truck(map, {11, 0, -14}, -80);
    g::sandbags(map, {-3, 0, -14}, 3.0f, 6);
    g::sandbags(map, {4, 0, -4}, 3.0f, -8);
    g::sandbags(map, {-5, 0, 6}, 2.6f, 15);
    g::crateStack(map, {9, 0, 4}, 30);
    for (Vec3 d : {Vec3{-13, 0, 2}, Vec3{-12.3f, 0, 2.5f}, Vec3{14, 0, 24}})
        g::explosiveDrum(map, d);
    g::drum(map, {14.7f, 0, 24.6f});
    g::lampPost(map, {-6, 0, -20});
    g::lampPost(map, {6, 0, 20});
    g::visual(map, "Parking Lines", g::Shape::Box, 0xd8c94a, {0, 0.015f, -20}, {20, 0.01f, 0.15f});
}

}  // namespace

void buildMission6(MissionContext& c) {
    g::arena(c.map, 70, 60, p::kAsphalt, p::kConcreteDark, 4);
    // The hangars' mouths end up at x -20 and 20, which leaves a yard 40 wide between them.
    hangar(c.map, "Hangar West", -26, 10, 1);
    hangar(c.map, "Hangar East", 26, 12, -1);
    yard(c.map);

    // The site comes with separate objects for the intact target, the wreck and the particles.
    // They are dressed in turn below, then wired to the mission's own demolition script.
    DemolitionSite site = demolitionSite(c.map, "Tank", {0, 0, 18}, 0, {7, 3, 10});
    tankLook(*site.target);
    // Close to the hull in width and length but only 1.4 tall, the wreck stands on the ground
    // where the tank was.
    g::block(*site.blast, "Wreck", {0, 0.7f, 0}, {3.4f, 1.4f, 6.4f}, 0x262422);
    engineSmoke(*site.particles);
    wireDemolition<game::Destroy_Tank>(site);

    placeStart(c, {0, 0, -26});
    auto& script = c.mission.addComponent<game::Level_6>();
    // The level script receives the site's root, not just the tank's look.
    script.Tank = site.root;
    // The returned spawn points are not passed to the script here, unlike in mission 2. Both
    // hangar points lie inside the walls, so keep them in step with the hangars' positions.
    spawnPoint(c, "Hangar West", {-24, 0, 12});
    spawnPoint(c, "Hangar East", {24, 0, 14});
    spawnPoint(c, "Tank Crew", {-5, 0, 25});
    spawnPoint(c, "Fuel Store", {10, 0, 26});
    spawnPoint(c, "Yard", {1, 0, 8});

    // A dusty warm afternoon over the asphalt.
    c.look.sunColour = Color::hex(0xffe2b0);
    c.look.sunIntensity = 1.0f;
    c.look.sunAngles = {40, 120, 0};
    c.look.ambient = Color::hex(0x72706a);
    c.look.skyTop = Color::hex(0x6f95be);
    c.look.skyHorizon = Color::hex(0xe0cfae);
    c.look.fogColour = Color::hex(0xd8c9aa);
    c.look.fogStart = 40;
    c.look.fogEnd = 160;
}

}  // namespace sl::content
