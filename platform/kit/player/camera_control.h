#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace sl {

class Camera;
class PlayerInput;
class PlayerMovement;
class SceneObject;
class WeaponsManager;

// The first-person view, on the main camera object (tag "MainCamera", with a Camera). Look
// input turns the player object (yaw) and the camera (pitch); the camera sits at the player's
// eye, bobs with the steps, rolls and slides with the lean, zooms while aiming and jolts with
// recoil and pain. It works as a child of the player or as a free object.
class CameraControl : public Component {
public:
    Ref<SceneObject> player;

    float pitchLimit = 85.0f;
    float aimFieldOfView = 45.0f;  // when the weapon in hand names none
    float zoomSpeed = 12.0f;       // per second, towards the wanted field of view
    float bobAmount = 0.035f;      // metres at walking pace
    float bobFrequency = 0.9f;     // bob cycles per metre walked
    float leanRoll = 12.0f;        // degrees at a full lean
    float recoilReturn = 10.0f;    // how fast recoil and kicks settle, per second
    // The player's field of view from the settings replaces the camera's own, at once.
    bool fieldOfViewFromSettings = false;

    // A jolt from a hit: up and to a random side.
    void kick(float degrees);
    // A weapon's climb: the view rises and settles back.
    void recoil(float degrees);
    // The player died: the view sinks to the floor and tips over.
    void playDeath();
    bool playingDeath() const { return deathTime_ >= 0; }

    float yaw() const { return yaw_; }
    float pitch() const { return pitch_; }
    // Points the view (spawn points, tests); pitch up is positive.
    void setView(float yawDegrees, float pitchDegrees);
    float baseFieldOfView() const { return baseFov_; }
    bool aiming() const { return aiming_; }

protected:
    void created() override;
    void lateTick() override;

private:
    void look();
    void zoom(float dt);
    void settle(float dt);
    void place(float dt);
    WeaponsManager* weapons();
    void bind();

    Ref<SceneObject> bound_;  // the player the references below were found on
    Ref<Camera> camera_;
    Ref<PlayerInput> input_;
    Ref<PlayerMovement> movement_;
    Ref<WeaponsManager> weapons_;
    float yaw_ = 0;
    float pitch_ = 0;
    float baseFov_ = 60.0f;
    bool aiming_ = false;
    float recoil_ = 0;
    Vec2 kick_;
    float bobPhase_ = 0;
    float bobWeight_ = 0;
    float deathTime_ = -1;
};

}  // namespace sl
