#pragma once

namespace game {
class GameManager;
}
namespace sl {
class AnimationPlayer;
class Button;
class Image;
class Scene;
class SceneObject;
class Text;
}  // namespace sl

namespace sl::content {

struct PlayerRig;

// The gameplay scene's screen: the canvas "Canvas" with the three HUD parts the controller
// shows and hides together ("GamePlay": the touch controls, "gameplay_Canvas": the weapon in
// hand, "hud": health, crosshair, kills, grenades, pause, auto fire, the head-shot icon, the
// damage indicator and the objective button), the mission's objective box, label and banner,
// the coin wallet, and the pause, fail, complete and loading panels on top.
struct GameplayHud {
    SceneObject* canvas = nullptr;
    SceneObject* gamePlay = nullptr;
    SceneObject* gameplayCanvas = nullptr;
    SceneObject* hud = nullptr;
    SceneObject* gamePause = nullptr;
    SceneObject* levelOver = nullptr;
    SceneObject* levelComplete = nullptr;
    SceneObject* loadingSplash = nullptr;
    SceneObject* levelText = nullptr;
    SceneObject* headShotIcon = nullptr;
    SceneObject* objectiveBox = nullptr;
    SceneObject* objectiveComplete = nullptr;
    Text* objectiveText = nullptr;
    Text* missionLabel = nullptr;
    Text* kills = nullptr;
    Button* pick = nullptr;
    Image* autoFire = nullptr;
    AnimationPlayer* coinPulse = nullptr;
};

// Builds the canvas and binds its buttons to the controller's handlers.
GameplayHud buildGameplayHud(Scene& scene, game::GameManager& manager, const PlayerRig& player);

}  // namespace sl::content
