#pragma once

namespace game {

// Routes the shooter kit's calls into the game: the player's damage to the gameplay
// controller's haptics, head hits to the head-shot icon and counter, player hits on enemies
// to their damage-direction indicator. Installed once at start-up.
void installKitHooks();

}  // namespace game
