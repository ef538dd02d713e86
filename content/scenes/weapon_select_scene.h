#pragma once

namespace sl {
class Scene;
}

namespace sl::content {

constexpr int kWeaponSelectBuildIndex = 2;
constexpr const char* kWeaponSelectSceneName = "WeaponSelect";

// The front end: the weapon showcase on its turntable with the three stat bars and the price,
// buy and play, the lock mark and the unlocked badge, the not-enough notice, the enemy-type
// and mode choices, the thumbnail strip, the coin wallet, the mission panel with its ten
// buttons and lock marks, and the loading screen with its bar.
void buildWeaponSelectScene(Scene& scene);

}  // namespace sl::content
