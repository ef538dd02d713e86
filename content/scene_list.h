#pragma once

namespace sl {
class Engine;
}

namespace sl::content {

// Registers every scene the game ships in the engine's scene list (build index 0 "Start",
// 1 "Gameplay", 2 "WeaponSelect") and the enemy templates under "WarZone_NPC/<name>". The
// app calls it once per engine, then loads build index 0.
void registerScenes(Engine& engine);

// The game's start-up wiring on the current engine: the kit's hooks into the gameplay
// controller and the enemies' bookkeeping. The gameplay scene installs them itself when it is built; calling
// this at start-up as well does no harm and covers scenes that host the kit without it.
void installGame();

}  // namespace sl::content
