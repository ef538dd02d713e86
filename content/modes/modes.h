#pragma once

#include <string>

#include "content/components/ModeReadout.h"
#include "platform/core/math.h"

namespace game {
class GameManager;
}
namespace sl {
class Camera;
class Light;
class Scene;
class SceneObject;
}  // namespace sl

namespace sl::content {

class MissionLook;
struct GameplayHud;
struct PlayerRig;

// What the builders of the modes beyond the story get from the gameplay scene: the rig
// they share with the story (player, HUD, controller, sun and camera).
struct ModeContext {
    Scene& scene;
    const PlayerRig& player;
    const GameplayHud& hud;
    game::GameManager& manager;
    Light& sun;
    Camera& camera;
};

// Survival, "Survival Yard", under the controller's Survival_Mode object.
void buildSurvival(ModeContext& c, SceneObject& survivalMode);

// Enemies spawned unturned face +z: a map whose enemies are placed so is built with the
// player coming in from the south and turned round by kModeTurn, like the story's maps.
constexpr float kModeTurn = 180.0f;

// The operations under the root "Operations": the numbered levels ("Slum Street"), the war
// zone ("Jungle") and the trigger waves ("Mountain Pass"), each hidden until chosen.
struct OperationsContent {
    SceneObject* root = nullptr;
    SceneObject* levels = nullptr;
    SceneObject* warZone = nullptr;
    SceneObject* waves = nullptr;
};
OperationsContent buildOperations(ModeContext& c);
void buildSlumStreet(ModeContext& c, SceneObject& levels);
void buildJungle(ModeContext& c, SceneObject& warZone);
void buildMountainPass(ModeContext& c, SceneObject& waves);

// --- shared by the builders -------------------------------------------------------------

// The look of a mode's place (sun, sky, fog), set when `root` is shown.
MissionLook& modeLook(ModeContext& c, SceneObject& root);
// The mode's line in the objective box while `root` is shown, and its resupply on each kill.
void modeReadout(ModeContext& c, SceneObject& root, ModeReadout::Mode mode);
// The player's start: a child of `root` at `position`, facing `yaw` degrees.
SceneObject& playerStart(SceneObject& root, Vec3 position, float yaw = 0);
// A map under `root`, its navigation baked when first shown.
SceneObject& modeMap(SceneObject& root, const std::string& name);
// An empty marker object at `position` in its parent's space (a spawn point, a position).
SceneObject& point(SceneObject& parent, const std::string& name, Vec3 position);

}  // namespace sl::content
