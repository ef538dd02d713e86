#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/template.h"

namespace sl {

class Scene;
class SceneList;

// A small walled arena with the whole kit in it: the console's "kit arena", the kit's own
// tests and its benchmarks. Floor and perimeter walls, a dividing wall with two gaps, crates
// for cover, a few props; the player with movement, input, character, the weapons (knife,
// grenades, a sniper rifle not carried, a pistol, a rifle in hand) and the main camera; a HUD
// canvas with the damage indicator; and enemies on the far side of the dividing wall, from
// the templates the options give (the game gives the enemies it ships) or the kit's own.
struct ArenaOptions {
    int enemies = 6;
    bool zombies = false;
    float size = 40.0f;  // the floor is size x size metres
    bool dividingWall = true;
    int coverBoxes = 10;
    bool props = true;  // drums and breakable crates
    bool player = true;
    Vec3 playerStart{0, 0, -12};
    bool playerInvulnerable = false;
    bool bakeNavigation = true;
    std::uint64_t seed = 7;  // cover and enemy placement
    // The templates the enemies are drawn from, one at random each; when empty, the kit's own
    // soldier or zombie (`arenaEnemyTemplate`).
    std::vector<TemplateRef> enemyTemplates;
};

// Fills `scene` (a scene under construction or the running one).
void buildArena(Scene& scene, const ArenaOptions& options);

// The kit's own soldier (rifle, bursts) or walker zombie (melee at 1.5 m), for the kit on its
// own: head, torso and limbs on the enemy layer, EnemyAI, EnemyDamage, a WorldMarker and the
// kit's stand-in weapon.
TemplateRef arenaEnemyTemplate(bool zombie);

// Registers the arena in a scene list ("KitArena" by default), so the console and the
// benchmarks can load it; the game registers it with its own enemy templates.
void registerArenaScene(SceneList& scenes, int buildIndex, std::string name = "KitArena",
                        ArenaOptions options = {});

}  // namespace sl
