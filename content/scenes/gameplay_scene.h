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
//   "GunLock"        the weapon lock that hands the chosen showcase weapon to the player
//   "Survival_Mode"  hidden; the survival yard: its start, map and "Survival_Manager" (whose
//                    first child "Spawn Points" holds the sixteen spawn points)
//   "Operations"     hidden; Mode_Check and the three operations, each hidden until chosen:
//                    "Level_Data" (Slum Street, "Level_Managment" with one start per level),
//                    "WarZone_Data" (Jungle: Enemy_Spawner, Spawn volumes, extraction),
//                    "Wave_Data" (Mountain Pass: "WaveManager_New" and its wave volumes)
//   "OperationChoice" shows "Operations" and the chosen operation (see OperationChoice.h)
// A mission object's children are its spawn points and nothing else.
void buildGameplayScene(Scene& scene);

}  // namespace sl::content
