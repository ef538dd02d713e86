#pragma once

namespace sl {

class Camera;
class CameraControl;
class Engine;
class SceneObject;

// Finding the kit's fixed points in a scene. Results are cached and checked on every call,
// so asking once per shot or per frame costs next to nothing.
namespace kitscene {

// The camera on the active object tagged "MainCamera".
Camera* mainCamera(const Engine& engine);
// The player: the object of the scene's PlayerCharacter, else the object tagged "Player".
SceneObject* findPlayer(const Engine& engine);
// The camera control that looks through `player`'s eyes.
CameraControl* cameraControlOf(const Engine& engine, const SceneObject& player);

}  // namespace kitscene
}  // namespace sl
