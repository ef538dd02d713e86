#pragma once

#include <iterator>
#include <span>
#include <string>

#include "platform/core/math.h"
#include "platform/core/object.h"

namespace sl {
class Scene;
}  // namespace sl

namespace sl::content {

class MissionLook;
struct PlayerRig;

constexpr float kMapTurn = 180.0f;

// What a mission builder gets: the mission object under Level_Mode (it takes the mission's
// script; its children are the mission's spawn points and nothing else), the root of its map
// (geometry, cover, props, the objective), its start point (a child of the director: the
// builder places and turns it), its time of day, and the player (mission 4 hands out the
// sniper rifle). Every map is centred on the world origin: only one is ever shown.
//
// Builders lay a map out with the player coming in from the south (-z) towards the action
// in the north; the map, the mission's spawn points and the start point are then turned
// round by kMapTurn. Enemies are placed facing +z (no rotation), and turned round the map
// has them face the way the player comes from.
struct MissionContext {
    Scene& scene;
    SceneObject& mission;
    SceneObject& map;
    SceneObject& start;
    MissionLook& look;
    const PlayerRig& player;
};

struct MissionInfo {
    const char* name;
    const char* objective;  // the line the director shows
};
// The missions in story order: the story has as many missions as this table has rows.
inline constexpr MissionInfo kMissionTable[] = {
    {"Checkpoint", "Clear the checkpoint: take down both guards."},
    {"Supply Road", "Ambush the supply road: eliminate the escort."},
    {"Watchtower", "Silence the sentry in the watchtower."},
    {"Long Shot", "Take the sniper rifle and eliminate the officer."},
    {"Intel", "Find the file and recover the intel. Clear the compound."},
    {"Armour", "Plant a charge on the tank and destroy it."},
    {"Night Patrol", "Survive the patrol: eliminate five hostiles."},
    {"Blackout", "Destroy the communication equipment."},
    {"Crossfire", "Hold the square: eliminate all three attackers."},
    {"Headhunter", "Land five head shots before the squad is wiped out."},
};
inline constexpr int kMissionCount = static_cast<int>(std::size(kMissionTable));

inline std::span<const MissionInfo, kMissionCount> missionTable() {
    return kMissionTable;
}

// Builds mission `number` (1..kMissionCount) into the context.
void buildMission(int number, MissionContext& context);

void buildMission1(MissionContext& c);
void buildMission2(MissionContext& c);
void buildMission3(MissionContext& c);
void buildMission4(MissionContext& c);
void buildMission5(MissionContext& c);
void buildMission6(MissionContext& c);
void buildMission7(MissionContext& c);
void buildMission8(MissionContext& c);
void buildMission9(MissionContext& c);
void buildMission10(MissionContext& c);

// --- shared by the builders -----------------------------------------------------------------

// A spawn point: a child of the mission object, on the floor at `position`.
SceneObject& spawnPoint(MissionContext& c, const std::string& name, Vec3 position);
// Puts the start point at `position` of the map's plan, facing `yaw` degrees of the plan
// (0 is the plan's north, the usual way to the action).
void placeStart(MissionContext& c, Vec3 position, float yaw = 0);

// The pieces of a demolition objective: the object the mission script shows (it carries the
// objective and its trigger volume, the effect hidden on the player's approach and the blast)
// and the target the charge destroys. The target stands in the map from the start, beside
// the objective rather than under it, so the map's navigation grid is baked round it.
struct DemolitionSite {
    SceneObject* root = nullptr;
    SceneObject* target = nullptr;
    SceneObject* particles = nullptr;
    SceneObject* blast = nullptr;
};
// The site under the map at `base`, turned by `yaw`, with a trigger volume of `volume`
// metres; hidden until its mission shows it. The caller builds the target's look (and the
// wreck the blast leaves) and adds the objective component with wireDemolition.
DemolitionSite demolitionSite(SceneObject& map, const std::string& name, Vec3 base, float yaw,
                              Vec3 volume);
// Gives a demolition objective its three references from the site.
template <class Objective>
Objective& wireDemolition(const DemolitionSite& site) {
    auto& objective = site.root->template addComponent<Objective>();
    objective.blast_particles = site.blast;
    objective.particles = site.particles;
    objective.Object_To_Destroy = site.target;
    return objective;
}

// A marker in the objective's accent colour over an objective.
void objectiveMarker(SceneObject& object, const std::string& label, float height);

}  // namespace sl::content
