#pragma once

namespace sl {
class Scene;
}

namespace sl::content {

constexpr int kGameplayBuildIndex = 1;
constexpr const char* kGameplaySceneName = "Gameplay";

// The gameplay scene. Its roots, by name:
//   "Sun"            the one Light; each mission sets its colour and direction
//   "GameManager"    the controller, outside the HUD parts it hides
//   "Player"         the player rig (see player_rig.h)
//   "Canvas"         the HUD and the panels (see gameplay_hud.h)
//   "Level_Mode"     hidden; children "Mission 1" .. "Mission 10" (child n - 1 is mission n:
//                    the same objects the director shows) and, last, the director "Story",
//                    whose ten children are the missions' start points
//   "Map 1".."Map 10" hidden; mission n's geometry, cover, props and objective, shown while
//                    "Mission n" is (MissionMap), with the navigation baked when first shown
//   "Survival_Mode"  hidden, empty until survival is built
//   "GunLock"        the weapon lock that hands the chosen showcase weapon to the player
// A mission object's children are its spawn points and nothing else.
void buildGameplayScene(Scene& scene);

}  // namespace sl::content
