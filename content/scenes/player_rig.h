#pragma once

#include <vector>

#include "_Scripts/GunLockManagemnt.h"

namespace sl {
class CameraControl;
class PlayerCharacter;
class PlayerMovement;
class Scene;
class SceneObject;
class WeaponBehaviour;
class WeaponsManager;
}  // namespace sl

namespace sl::content {

// The player as the gameplay scene needs it: the body (tag "Player", layer 11) with input,
// movement, hit points and its capsule; the lean proxy (layer 20); the main camera with the
// view control; and the weapons manager with its slots: 0 the knife, 1 the grenades, 2 the
// sniper rifle (not carried until mission 4 hands it out), 3.. the showcase weapons in
// showcase order (which one is carried is decided by the weapon lock).
struct PlayerRig {
    SceneObject* root = nullptr;
    PlayerCharacter* character = nullptr;
    PlayerMovement* movement = nullptr;
    SceneObject* camera = nullptr;
    CameraControl* view = nullptr;
    WeaponsManager* weapons = nullptr;
    WeaponBehaviour* grenades = nullptr;
    WeaponBehaviour* sniper = nullptr;
    std::vector<WeaponBehaviour*> showcase;
};

constexpr int kKnifeSlot = 0;
constexpr int kGrenadeSlot = 1;
constexpr int kSniperSlot = 2;
constexpr int kFirstShowcaseSlot = game::GunLockManagemnt::kFirstShowcaseSlot;
// The player's hit points: a full health bar.
constexpr float kPlayerHitPoints = 400.0f;

PlayerRig buildPlayer(Scene& scene);

}  // namespace sl::content
