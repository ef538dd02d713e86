// player, enemies, kill, hit, trigger: the shooter kit, driven as the game drives it.
#include <cstdint>

#include "app/console.h"
#include "app/console_commands.h"
#include "platform/core/engine.h"

#include "app/enemy_numbers.h"
#include "platform/kit/enemies/body_part_damage.h"
#include "platform/kit/enemies/enemy_damage.h"
#include "platform/kit/hooks.h"
#include "platform/kit/player/player_character.h"
#include "platform/kit/player/player_movement.h"
#include "platform/kit/weapons/weapon_behaviour.h"
#include "platform/physics/collider.h"

namespace sl::app {
namespace {

constexpr const char* kEnemies = "enemies";
constexpr const char* kKill = "kill ID|all";
constexpr const char* kHit = "hit ID head|torso|limb [DAMAGE]";
constexpr const char* kTrigger = "trigger enter|exit PATH";

// Looks the player up on each call instead of keeping a pointer, so a command works with the
// player the engine has now. Throwing here spares the callers a null check.
PlayerCharacter& player(const Console& console) {
    PlayerCharacter* p = console.engine().findComponent<PlayerCharacter>();
    if (!p) throw ConsoleError("no player in this scene");
    return *p;
}

// Zero is allowed. Only the sign needs checking, because parseFloat has already refused infinities
// and NaN, and a NaN would slip through the comparison below.
float amountAt(const CommandArgs& args, std::size_t index, const char* what) {
    float amount = parseFloat(args[index], what);
    if (amount < 0) throw ConsoleError(std::string(what) + " must be 0 or more");
    return amount;
}

Reply playerPos(PlayerCharacter& p, const CommandArgs& args) {
    // The word "pos" itself is counted: 1 means a question and 4 means "pos" with all three
    // coordinates. "player pos 1 2" has 3 words and ends in the usage error.
    if (args.count() == 1) return formatVec3(p.transform().position());
    args.expect(4, 4, "player pos [X Y Z]");
    // All three numbers are parsed before anything moves, so a bad Z leaves the player where it
    // was. Braces evaluate from left to right, so the first bad coordinate is the one reported.
    Vec3 feet{parseFloat(args[1], "X"), parseFloat(args[2], "Y"), parseFloat(args[3], "Z")};
    // The movement puts its capsule there too and stops the fall.
    if (auto* movement = p.object().getComponent<PlayerMovement>()) {
        movement->teleport(feet);
    } else {
        p.transform().setPosition(feet);
    }
    // Read back from the transform rather than echoed from the input, so the answer shows where
    // the player really ended up.
    return formatVec3(p.transform().position());
}

// hp and damage answer with the hit points left.
Reply playerCommand(Console& console, const CommandArgs& args) {
    // The number of words depends on the subcommand, so each branch makes its own expect call with
    // its own usage text. This test must come first, as the next line reads word 0.
    if (args.count() == 0) args.badUsage("missing hp|damage|pos");
    std::string_view what = args[0];
    if (what == "hp") {
        args.expect(1, 1, "player hp");
        return formatNumber(player(console).hitPoints);
    }
    if (what == "damage") {
        args.expect(2, 2, "player damage AMOUNT");
        // Parsed before the player is looked up, so a bad AMOUNT is reported even in a scene
        // without a player.
        float amount = amountAt(args, 1, "AMOUNT");
        PlayerCharacter& p = player(console);
        p.applyDamage(amount, nullptr, false);
        return formatNumber(p.hitPoints);
    }
    if (what == "pos") return playerPos(player(console), args);
    args.badUsage("unknown player command \"" + std::string(what) + "\"");
}

// The commands enemies, kill and hit share this one service, which is what makes an ID listed by
// the first usable in the other two.
EnemyNumbers& numbers(const Console& console) {
    return console.engine().service<EnemyNumbers>();
}

EnemyDamage& enemyAt(const Console& console, std::string_view word) {
    int id = parseInt(word, "ID");
    if (EnemyDamage* e = numbers(console).find(id)) return *e;
    throw ConsoleError("no living enemy " + std::string(word) + " (see enemies)");
}

Reply enemies(Console& console, const CommandArgs& args) {
    args.expect(0, 0);
    std::vector<std::string> lines;
    // An enemy named Grunt with ID 2 at (1, 0, 2.5) and 40 hit points gives "2 Grunt 1 0 2.5 40".
    // The name is printed as it is, and the last four fields are numbers.
    for (const EnemyNumbers::Numbered& n : numbers(console).living()) {
        lines.push_back(std::to_string(n.id) + " " + n.enemy->object().name() + " " +
                        formatVec3(n.enemy->transform().position()) + " " +
                        formatNumber(n.enemy->hitPoints));
    }
    return Reply(std::move(lines));
}

// A shot from the player at `target`: where it comes from and who fired it (nobody in a
// scene without a player).
struct Shot {
    Transform* attacker = nullptr;
    Vec3 origin;
    Vec3 direction;
};

Shot shotAt(const Console& console, Vec3 target) {
    Shot shot;
    if (auto* p = console.engine().findComponent<PlayerCharacter>()) {
        shot.attacker = &p->transform();
        shot.origin = shot.attacker->position();
    } else {
        // Without a player the shot starts one forward vector before the target, so the direction
        // computed below comes out as forward.
        shot.origin = target - Vec3::forward();
    }
    shot.direction = (target - shot.origin).normalized();
    // Covers a player standing exactly at the target, where the difference has no direction to
    // give. The damage routines then still get a usable one.
    if (shot.direction == Vec3{}) shot.direction = Vec3::forward();
    return shot;
}

// The enemy's own damage routine with exactly its hit points, as the player's.
void killEnemy(const Console& console, EnemyDamage& enemy) {
    // Aims at the enemy's own position, while hit aims at the chosen body part.
    Shot shot = shotAt(console, enemy.transform().position());
    enemy.applyDamage({.amount = enemy.hitPoints,
                       .direction = shot.direction,
                       .attackerPosition = shot.origin,
                       .attacker = shot.attacker,
                       .byPlayer = true});
}

Reply kill(Console& console, const CommandArgs& args) {
    args.expect(1, 1);
    // Every word other than "all" is read as an ID, so a misspelt "al" ends in parseInt's error
    // about ID.
    if (args[0] != "all") {
        killEnemy(console, enemyAt(console, args[0]));
        return "killed 1";
    }
    // The targets are collected before the first kill because a death can change the list of
    // living enemies while it is being walked. Ref lets the loop below notice an enemy that has
    // gone in the meantime.
    std::vector<Ref<EnemyDamage>> targets;
    for (const EnemyNumbers::Numbered& n : numbers(console).living())
        targets.emplace_back(n.enemy);
    int killed = 0;
    for (const Ref<EnemyDamage>& target : targets) {
        // An earlier death may have taken others with it (a death listener, an explosion).
        EnemyDamage* enemy = target.get();
        // Skipped enemies are not counted. If three are living and the first death takes the
        // second with it, the answer is "killed 2"; with nobody living it is "killed 0".
        if (!enemy || enemy->dead()) continue;
        killEnemy(console, *enemy);
        ++killed;
    }
    return "killed " + std::to_string(killed);
}

BodyPartDamage::Kind partKind(const CommandArgs& args) {
    std::string_view word = args[1];
    if (word == "head") return BodyPartDamage::Kind::Head;
    if (word == "torso") return BodyPartDamage::Kind::Torso;
    if (word == "limb") return BodyPartDamage::Kind::Limb;
    args.badUsage("unknown body part \"" + std::string(word) + "\"");
}

// Returns the first matching part, so "limb" always means the first limb found. The owner test
// passes over parts below this object that report to a different enemy.
BodyPartDamage& bodyPart(EnemyDamage& enemy, BodyPartDamage::Kind kind, std::string_view name) {
    for (BodyPartDamage* part : enemy.object().getComponentsInChildren<BodyPartDamage>()) {
        if (part->kind == kind && part->owner.get() == &enemy) return *part;
    }
    throw ConsoleError(enemy.object().path() + " has no " + std::string(name));
}

// Without DAMAGE: the damage of the player's weapon in hand.
float weaponDamage(const Console& console) {
    for (WeaponBehaviour* w : console.engine().findComponents<WeaponBehaviour>()) {
        // A grenade does not count as the weapon in hand: if nothing else is held, the command
        // asks for an explicit DAMAGE.
        if (w->haveWeapon && !w->isGrenade) return w->damage;
    }
    throw ConsoleError("no weapon in the player's hands: give DAMAGE");
}

// What the player's weapon does to a body part it hits: a living enemy's part takes the
// damage as the player's, then a head hit is reported as a head shot (the killing one too).
Reply hit(Console& console, const CommandArgs& args) {
    args.expect(2, 3);
    // The enemy, the part and the damage are all settled before any damage is dealt, so a mistake
    // in one of the words leaves the enemy unharmed.
    EnemyDamage& enemy = enemyAt(console, args[0]);
    BodyPartDamage& part = bodyPart(enemy, partKind(args), args[1]);
    float damage = args.count() == 3 ? amountAt(args, 2, "DAMAGE") : weaponDamage(console);
    if (!part.enemyAlive()) {
        throw ConsoleError("the AI of enemy " + std::string(args[0]) +
                           " is off: the weapon's shots do nothing to it");
    }
    Shot shot = shotAt(console, part.transform().position());
    part.applyDamage({.amount = damage,
                      .direction = shot.direction,
                      .attackerPosition = shot.origin,
                      .attacker = shot.attacker,
                      .byPlayer = true});
    if (part.kind == BodyPartDamage::Kind::Head) hooks::headShot(part.object());
    // The answer is read from the enemy after the hit, not worked out from the damage given, so
    // whatever the part's routine did to the amount shows up in it.
    return enemy.dead() ? "dead" : formatNumber(enemy.hitPoints);
}

// Looks only at colliders on the object itself, not on its children. One trigger among several
// solid colliders is enough.
bool hasTriggerVolume(const SceneObject& object) {
    for (Collider* c : object.getComponents<Collider>()) {
        if (c->isTrigger) return true;
    }
    return false;
}

// The trigger report the physics would give when the player's body crosses the volume.
Reply trigger(Console& console, const CommandArgs& args) {
    // There is no upper limit because PATH may contain blanks: in "trigger enter /Level/Big Door"
    // word 0 is "enter" and restFrom(1) gives "/Level/Big Door".
    args.expect(2, SIZE_MAX);
    bool enter = args[0] == "enter";
    if (!enter && args[0] != "exit")
        args.badUsage("enter or exit, not \"" + std::string(args[0]) + "\"");
    SceneObject& volume = objectAt(console, args.restFrom(1));
    if (!hasTriggerVolume(volume)) throw ConsoleError(volume.path() + " has no trigger volume");
    if (!volume.activeInHierarchy()) {
        throw ConsoleError(volume.path() + " is hidden: it gets no trigger reports");
    }
    // The report is delivered without moving the player. The player is looked up last, so problems
    // with the volume are reported ahead of a missing player.
    console.engine().deliverTrigger(volume, player(console).object(), enter);
    return kOk;
}

}  // namespace

void addKitCommands(Console& console) {
    // One handler serves the three forms and picks between them by its first word, so a new form
    // needs a branch in playerCommand as well as an entry here.
    console.add({"player",
                 {{"player hp", "the player's hit points"},
                  {"player damage AMOUNT", "the player's damage routine: the hit points left"},
                  {"player pos [X Y Z]", "the player's feet, moved there when given: \"X Y Z\""}},
                 playerCommand});
    console.add({"enemies",
                 {{kEnemies,
                   "one line per living enemy: ID TEMPLATE X Y Z HP; IDs count from 1 "
                   "in scene order as enemies are first seen, kept while they live, "
                   "never reused in a scene"}},
                 enemies});
    console.add(
        {"kill", {{kKill, "the enemy damage routine, as the player's shot: \"killed N\""}}, kill});
    console.add({"hit",
                 {{kHit,
                   "a shot of the player's weapon on that body part (DAMAGE: the weapon "
                   "in hand's): the enemy's hit points left, or dead"}},
                 hit});
    console.add({"trigger",
                 {{kTrigger, "the player's body entering or leaving the volume on PATH: ok"}},
                 trigger});
}

}  // namespace sl::app
