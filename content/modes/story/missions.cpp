/*
 * Turns a mission number into a call of that mission's builder and gives the builders the pieces
 * they share: spawn points, the start point, objective markers and demolition sites. Spawn points
 * and demolition sites keep the plan's own coordinates, while the start point is turned by
 * kMapTurn on the spot. A demolition site is assembled hidden, so that the mission script can
 * bring it in later.
 */
#include "content/modes/story/missions.h"

#include "content/components/HideAfterDelay.h"
#include "content/geometry.h"
#include "content/palette.h"
#include "platform/core/object.h"
#include "platform/kit/hud/world_marker.h"
#include "platform/media/audio_source.h"
#include "platform/media/sound_bank.h"
#include "platform/physics/physics.h"

namespace sl::content {

void buildMission(int number, MissionContext& context) {
    using Builder = void (*)(MissionContext&);
    static constexpr Builder builders[] = {
        buildMission1, buildMission2, buildMission3, buildMission4, buildMission5,
        buildMission6, buildMission7, buildMission8, buildMission9, buildMission10,
    };
    static_assert(std::size(builders) == kMissionCount, "one builder per row of the mission table");
    // The number is used unchecked: 1 picks buildMission1 and 10 picks buildMission10, and a value
    // outside 1..kMissionCount would index outside the table.
    builders[number - 1](context);
}

SceneObject& spawnPoint(MissionContext& c, const std::string& name, Vec3 position) {
    SceneObject& point = c.mission.createChild(name);
    point.transform().setLocalPosition(position);
    return point;
}

void placeStart(MissionContext& c, Vec3 position, float yaw) {
    // The start point lies outside the map and the mission object, so it is turned here by hand:
    // mission 9's {0, 0, -26} ends at about {0, 0, 26}, and a yaw of 0 becomes 180.
    const Quat turn = Quat::euler(0, kMapTurn, 0);
    c.start.transform().setLocalPosition(turn * position);
    c.start.transform().setLocalRotation(Quat::euler(0, yaw + kMapTurn, 0));
}

void objectiveMarker(SceneObject& object, const std::string& label, float height) {
    auto& marker = object.addComponent<WorldMarker>();
    marker.colour = Color::hex(palette::kObjective, 0.95f);
    marker.label = label;
    marker.offset = {0, height, 0};
}

namespace {

// The charge going off: a fireball and a smoke column that die down, and the scorch and the
// wreck that stay. Its sound plays whenever it is shown.
SceneObject& blast(SceneObject& site, Vec3 size) {
    namespace g = geometry;
    namespace p = palette;
    SceneObject& b = site.createChild("Blast");
    SceneObject& fireball =
        g::glow(b, "Fireball", g::Shape::Sphere, p::kFire, {0, size.y * 0.6f, 0}, size * 1.1f);
    fireball.addComponent<HideAfterDelay>().delay = 1.4f;
    SceneObject& smoke = g::visual(b, "Smoke", g::Shape::Sphere, p::kSmoke, {0, size.y * 1.6f, 0},
                                   {size.x * 0.8f, size.y * 2.2f, size.z * 0.8f});
    smoke.addComponent<HideAfterDelay>().delay = 7.0f;
    g::visual(b, "Scorch", g::Shape::Cylinder, 0x1c1a18, {0, 0.02f, 0},
              {size.x * 1.6f, 0.01f, size.z * 1.4f});
    auto& boom = b.addComponent<AudioSource>();
    boom.clip = SoundBank::get("explosion");
    boom.playOnAwake = true;
    boom.spatialBlend = 1;
    // Left inactive once built, since checkDemolition reports a blast that is shown early.
    b.setActive(false);
    return b;
}

}  // namespace

DemolitionSite demolitionSite(SceneObject& map, const std::string& name, Vec3 base, float yaw,
                              Vec3 volume) {
    DemolitionSite site;
    SceneObject& root = map.createChild(name);
    root.transform().setLocalPosition(base);
    root.transform().setLocalRotation(Quat::euler(0, yaw, 0));
    // The box is centred half its height up, so it stands on the base: a height of 3 spans 0 to 3.
    auto& trigger = root.addComponent<BoxCollider>(volume, Vec3{0, volume.y * 0.5f, 0});
    trigger.isTrigger = true;
    site.root = &root;
    // A sibling of the root rather than its child, so hiding the root below leaves the target
    // standing.
    SceneObject& target = map.createChild(name + " Target");
    target.transform().setLocalPosition(base);
    target.transform().setLocalRotation(Quat::euler(0, yaw, 0));
    site.target = &target;
    SceneObject& particles = root.createChild("Particles");
    site.particles = &particles;
    site.blast = &blast(root, {volume.x * 0.45f, 2.5f, volume.z * 0.45f});
    root.setActive(false);  // the mission script shows it
    return site;
}

}  // namespace sl::content
