#pragma once

#include <string>
#include <vector>

#include "platform/core/template.h"
#include "platform/kit/testing/test_arena.h"

namespace sl {
class TemplateLibrary;
}

namespace sl::content {

enum class EnemyKind { Rifleman, Gunner, Walker, Runner };

// The folder of the enemy templates in the template library.
constexpr const char* kEnemyFolder = "WarZone_NPC";

const char* enemyName(EnemyKind kind);
bool isZombie(EnemyKind kind);

// One enemy, as every spawner places it: the AI, hit points, the death bookkeeping bound to
// the death event, the weapon (a rifle or a zombie's blow), a sound source, a HUD marker, an
// animated model, and head, torso and limbs as body parts on the enemy layer. The same
// template is returned on every call.
TemplateRef enemyTemplate(EnemyKind kind);

// The two soldier and the two zombie templates, the arrays the gameplay controller holds.
std::vector<TemplateRef> soldierTemplates();
std::vector<TemplateRef> zombieTemplates();

// Registers every enemy template under "WarZone_NPC/<name>".
void registerEnemyTemplates(TemplateLibrary& library);

// The kit's arena peopled with the enemies the game ships: the soldier or, with
// `options.zombies`, the zombie templates.
ArenaOptions withShippedEnemies(ArenaOptions options);

}  // namespace sl::content
