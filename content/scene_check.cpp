/*
 * Checks a built set of scene objects for wiring mistakes and returns them as a list of findings,
 * each with an object path and a problem. A Checker first walks the given roots and gathers their
 * components, then looks up the gameplay controller and the story director, and then runs each
 * component through the table of rules whose type it matches. Rules report through need, set,
 * setAll and templates, which record a problem and carry on, so a rule must itself test a
 * reference before it follows it. The entry points at the end differ in where the roots come from:
 * the engine, the caller, or a scratch copy of a template.
 */
#include "content/scene_check.h"

#include <algorithm>
#include <functional>

#include "_Level_Scripts/Comunication_Equipment_Destroy.h"
#include "_Level_Scripts/Destroy_Tank.h"
#include "_Level_Scripts/Level_1.h"
#include "_Level_Scripts/Level_10.h"
#include "_Level_Scripts/Level_3.h"
#include "_Level_Scripts/Level_4.h"
#include "_Level_Scripts/Level_5.h"
#include "_Level_Scripts/Level_6.h"
#include "_Level_Scripts/Level_7.h"
#include "_Level_Scripts/Level_8.h"
#include "_Level_Scripts/Level_9.h"
#include "_Level_Scripts/Story_Levels.h"
#include "_Level_Scripts/Survival_Manager.h"
#include "_Level_Scripts/pick_file.h"
#include "_Scripts/DisappearEnemy.h"
#include "_Scripts/Enemy_Spawner.h"
#include "_Scripts/EnvLocking.h"
#include "_Scripts/GameManager.h"
#include "_Scripts/GunLockManagemnt.h"
#include "_Scripts/LevelLoading.h"
#include "_Scripts/Level_Managment.h"
#include "_Scripts/Mode_Check.h"
#include "_Scripts/Score.h"
#include "_Scripts/Spawn.h"
#include "_Scripts/WeaponSwitch.h"
#include "content/components/MissionMap.h"
#include "content/modes/story/missions.h"
#include "content/weapons.h"
#include "content/widgets.h"
#include "enemy/NPCAttack.h"
#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/core/mesh_renderer.h"
#include "platform/kit/enemies/body_part_damage.h"
#include "platform/kit/enemies/enemy_ai.h"
#include "platform/kit/enemies/enemy_damage.h"
#include "platform/kit/hud/world_marker.h"
#include "platform/kit/layers.h"
#include "platform/kit/navigation/nav_baker.h"
#include "platform/kit/player/camera_control.h"
#include "platform/kit/player/player_character.h"
#include "platform/kit/player/player_movement.h"
#include "platform/kit/props/lean_collider_damage.h"
#include "platform/kit/weapons/weapon_behaviour.h"
#include "platform/kit/weapons/weapon_effects.h"
#include "platform/kit/weapons/weapons_manager.h"
#include "platform/media/animator.h"
#include "platform/media/audio_source.h"
#include "platform/physics/physics.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "wavespawner/TriggerScript.h"
#include "wavespawner/WaveManager_New.h"

namespace sl::content {
namespace {

constexpr std::size_t kMissions = kMissionCount;  // from the mission table
constexpr std::size_t kFirstShowcaseSlot = game::GunLockManagemnt::kFirstShowcaseSlot;

// The weapons manager's slots: the fixed ones, then one per showcase weapon.
std::size_t showcaseWeaponCount() {
    // Counted from the weapon list itself, so a weapon added there raises the sizes that
    // checkWeapons, checkGunLock and checkWeaponSwitch demand.
    return showcaseWeapons().size();
}
std::size_t weaponSlotCount() {
    return kFirstShowcaseSlot + showcaseWeaponCount();
}
// The screen size at which checkButton measures buttons; its message says 720p, so the two must
// change together.
const Vec2 kScreen{1280, 720};

// Depth first, a parent before its children and the children in order. This order decides which
// component Checker::first returns when there are several of a type, and the order of the
// findings.
void walk(SceneObject& o, const std::function<void(SceneObject&)>& visit) {
    visit(o);
    for (Transform* child : o.transform().children())
        walk(child->object(), visit);
}

// An unset area contains nothing, so callers can pass optional references directly; that the
// reference is missing is left to a separate set check.
bool within(const SceneObject& o, const Ref<SceneObject>& area) {
    return area && o.transform().isChildOf(area->transform());
}

// The findings of one pass over a set of scene objects, and what the rules need to know of
// the whole set (the controller, the director, the missions' objective objects).
class Checker {
public:
    // Gathers the whole set before any rule runs, because a rule may ask about a component that
    // comes later in the walk than its own.
    explicit Checker(const std::vector<SceneObject*>& roots) {
        for (SceneObject* root : roots) {
            walk(*root, [this](SceneObject& o) {
                objects_.push_back(&o);
                for (auto& c : o.components())
                    components_.push_back(c.get());
            });
        }
        // Either lookup may give null, as for a lone enemy template, so the rules test the result
        // before using it.
        manager_ = first<game::GameManager>();
        director_ = first<game::Story_Levels>();
    }

    std::vector<Finding> run();

    // --- reporting ---
    void need(const Component& c, bool ok, const std::string& problem) {
        // A failed condition adds a finding and returns normally. Nothing stops the rule that
        // called it, which is why the rules repeat a null test with a plain if before going
        // deeper.
        if (!ok) findings_.push_back({c.object().path(), c.typeName() + ": " + problem});
    }
    template <class T>
    void set(const Component& c, const Ref<T>& ref, const char* field) {
        need(c, ref.valid(), std::string(field) + " is not set");
    }
    // Checks the length and then each entry, so one list can give several findings: 8 entries with
    // one of them unset, where 10 are needed, gives two. Entries beyond the minimum must be set
    // too, and a minimum of 0 allows an empty list but no gaps.
    template <class T>
    void setAll(const Component& c, const std::vector<Ref<T>>& refs, const char* field,
                std::size_t atLeast) {
        need(c, refs.size() >= atLeast,
             std::string(field) + " has " + std::to_string(refs.size()) + " entries, needs " +
                 std::to_string(atLeast));
        for (std::size_t i = 0; i < refs.size(); ++i) {
            need(c, refs[i].valid(), std::string(field) + "[" + std::to_string(i) + "] is not set");
        }
    }
    void templates(const Component& c, const std::vector<TemplateRef>& list, const char* field,
                   std::size_t atLeast) {
        need(c, list.size() >= atLeast,
             std::string(field) + " has " + std::to_string(list.size()) + " templates, needs " +
                 std::to_string(atLeast));
        for (const TemplateRef& t : list)
            need(c, t != nullptr, std::string(field) + " holds an empty template");
    }

    // Matches by dynamic_cast, so an object of a class derived from T counts as well. Gives the
    // first match in walk order, or null when there is none.
    template <class T>
    T* first() const {
        for (Component* c : components_) {
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> all() const {
        std::vector<T*> out;
        for (Component* c : components_) {
            if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        }
        return out;
    }

    game::GameManager* manager() const { return manager_; }
    game::Story_Levels* director() const { return director_; }

private:
    std::vector<SceneObject*> objects_;
    std::vector<Component*> components_;
    game::GameManager* manager_ = nullptr;
    game::Story_Levels* director_ = nullptr;
    // Filled by need and moved out at the end of run, so a Checker serves for one run.
    std::vector<Finding> findings_;
};

// --- the rules, one per component class --------------------------------------------------

void checkGameManager(Checker& k, const game::GameManager& m) {
    k.set(m, m.FPS_Player, "FPS_Player");
    k.set(m, m.Level_Text, "Level_Text");
    k.set(m, m.NPCLeft, "NPCLeft");
    k.set(m, m.autoFireImage, "autoFireImage");
    k.set(m, m.scoreanim, "scoreanim");
    k.set(m, m.PlayerHealth, "PlayerHealth");
    k.set(m, m.HeadShotIcon, "HeadShotIcon");
    k.set(m, m.GamePlay, "GamePlay");
    k.set(m, m.gameplay_Canvas, "gameplay_Canvas");
    k.set(m, m.hud, "hud");
    k.set(m, m.GamePause, "GamePause");
    k.set(m, m.LevelOver, "LevelOver");
    k.set(m, m.LevelComplete, "LevelComplete");
    k.set(m, m.LoadingSplash, "LoadingSplash");
    k.set(m, m.Survival_Mode, "Survival_Mode");
    k.set(m, m.Level_Mode, "Level_Mode");
    // The two sprites share one finding, so the message does not tell which of them is missing.
    k.need(m, m.autoFireOn && m.AutoFireOff, "the auto-fire sprites are not set");
    k.templates(m, m.HumanNPC, "HumanNPC", 2);
    k.templates(m, m.ZombiesNPC, "ZombiesNPC", 2);
    // An unset Level_Text has been reported above. The child count is tested first so that
    // child(0) is not asked of an object without children.
    if (m.Level_Text) {
        k.need(m, m.Level_Text->childCount() > 0 && m.Level_Text->child(0).getComponent<Text>(),
               "Level_Text has no text widget on its child 0");
    }
    // A minimum, not an exact count: with the ten missions of the table, nine children are
    // reported and eleven pass.
    if (m.Level_Mode) {
        k.need(m, m.Level_Mode->childCount() >= kMissions,
               "Level_Mode has " + std::to_string(m.Level_Mode->childCount()) +
                   " children, needs one per mission");
    }
    if (m.scoreanim) {
        k.need(m, m.scoreanim->object().getComponent<AudioSource>() != nullptr,
               "the score animation's object has no audio source");
    }
    // A part that is unset counts as not containing the controller, so it does not bring a second,
    // misleading finding here.
    for (const auto* part : {&m.GamePlay, &m.gameplay_Canvas, &m.hud}) {
        k.need(m, !within(m.object(), *part),
               "the controller lies inside a HUD part it hides, so its pause would never end");
    }
}

void checkDirector(Checker& k, const game::Story_Levels& d) {
    // Levels, Level_Objectives and the director's own children each need an entry per mission.
    // They are measured separately, so a mission added to the table but forgotten in one of them
    // is named by that list.
    k.setAll(d, d.Levels, "Levels", kMissions);
    k.need(d, d.Level_Objectives.size() >= kMissions,
           "Level_Objectives has fewer lines than there are missions");
    for (const std::string& line : d.Level_Objectives)
        k.need(d, !line.empty(), "an objective line is empty");
    k.need(d, d.object().childCount() >= kMissions,
           "fewer start points as children than there are missions");
    k.set(d, d.Objective_Box, "Objective_Box");
    k.set(d, d.objective_text, "objective_text");
    k.set(d, d.Pick, "Pick");
    k.set(d, d.level, "level");
    k.set(d, d.Objective_Complete, "Objective_Complete");
    k.need(d, !d.NPCS.empty(), "NPCS holds no enemy templates");
    const game::GameManager* m = k.manager();
    if (!m) {
        // A condition of false records the problem outright. The rules below compare the director
        // with the controller's parts, so there is nothing more to test without one.
        k.need(d, false, "there is no gameplay controller in the scene");
        return;
    }
    for (const auto* part : {&m->GamePlay, &m->gameplay_Canvas, &m->hud}) {
        k.need(d, !within(d.object(), *part),
               "the director lies inside a HUD part its ending hides");
    }
    // An unset Level_Mode is reported by checkGameManager, so it is not repeated here.
    if (!m->Level_Mode) return;
    k.need(d, within(d.object(), m->Level_Mode),
           "the director is not under Level_Mode, so it would start outside level mode");
    // Compares identity, not names: Levels[0] must be the very object that is child 0. The loop
    // stops at the shorter of the two lists, since a short one has already been reported.
    for (std::size_t i = 0; i < d.Levels.size() && i < m->Level_Mode->childCount(); ++i) {
        k.need(d, d.Levels[i].get() == &m->Level_Mode->child(i),
               "Levels[" + std::to_string(i) + "] is not child " + std::to_string(i) +
                   " of Level_Mode: the controller and the director would show different missions");
    }
}

// A mission whose spawn points are its children may have nothing else as children.
void onlySpawnPoints(Checker& k, const Component& script, std::size_t atLeast) {
    const SceneObject& o = script.object();
    // The children themselves are the list of spawn points here, so their number stands in for the
    // length of a list.
    k.need(script, o.childCount() >= atLeast,
           "has " + std::to_string(o.childCount()) + " spawn points, needs " +
               std::to_string(atLeast));
    // A prop or a trigger put under the mission object would pass for a spawn point in the count
    // above, so a child that carries a component or has children of its own is reported.
    for (Transform* child : o.transform().children()) {
        const SceneObject& point = child->object();
        k.need(script, point.components().empty() && point.childCount() == 0,
               "child " + point.name() + " is not a bare spawn point");
    }
}

// This script names its points in a list of its own, so the list is checked instead of the
// children.
void checkLevel1(Checker& k, const game::Level_1& l) {
    k.setAll(l, l.spawnPoints, "spawnPoints", 2);
}
void checkLevel3(Checker& k, const game::Level_3& l) {
    k.set(l, l.spawnPoint, "spawnPoint");
}

void checkLevel4(Checker& k, const game::Level_4& l) {
    k.set(l, l.sniper, "sniper");
    k.set(l, l.sniper_unlock, "sniper_unlock");
    k.set(l, l.scarf, "scarf");
    // Guards the lookup below; an unset sniper already has its finding.
    if (l.sniper) {
        k.need(l, l.sniper->getComponent<WeaponBehaviour>() != nullptr,
               "sniper carries no weapon behaviour to hand out");
    }
}

template <class Objective>
void checkObjectiveObject(Checker& k, const Component& script, const Ref<SceneObject>& objective,
                          const char* field) {
    k.set(script, objective, field);
    if (!objective) return;
    // The objective is expected to be hidden at this stage, so the search is told to take in
    // inactive objects; otherwise a correct scene would be reported.
    k.need(script, objective->getComponentInChildren<Objective>(true) != nullptr,
           std::string(field) + " carries no objective of this mission");
    // Looks at the object's own flag rather than at whether it can be seen, so an objective left
    // switched on is found even while the mission above it is hidden.
    k.need(script, !objective->activeSelf(),
           std::string(field) + " is shown before its mission starts");
}

void checkLevel5(Checker& k, const game::Level_5& l) {
    onlySpawnPoints(k, l, 1);
    checkObjectiveObject<game::pick_file>(k, l, l.File, "File");
}
// The tank object is the root made by demolitionSite, which leaves it inactive, as
// checkObjectiveObject demands.
void checkLevel6(Checker& k, const game::Level_6& l) {
    onlySpawnPoints(k, l, 1);
    checkObjectiveObject<game::Destroy_Tank>(k, l, l.Tank, "Tank");
}
void checkLevel7(Checker& k, const game::Level_7& l) {
    onlySpawnPoints(k, l, 1);
}
void checkLevel8(Checker& k, const game::Level_8& l) {
    onlySpawnPoints(k, l, 1);
    checkObjectiveObject<game::Comunication_Equipment_Destroy>(k, l, l.Communication_Equip,
                                                               "Communication_Equip");
}
void checkLevel9(Checker& k, const game::Level_9& l) {
    k.set(l, l.spawnPoint, "spawnPoint");
    k.set(l, l.spawnpoint1, "spawnpoint1");
    k.set(l, l.spawnpoint2, "spawnpoint2");
}
// Four is the least the script can do with; buildMission10 places six.
void checkLevel10(Checker& k, const game::Level_10& l) {
    onlySpawnPoints(k, l, 4);
}

// Looks at the colliders on the object itself and not at its children. One trigger is enough, so a
// solid collider may stand beside it.
bool hasTrigger(const SceneObject& o) {
    for (Collider* c : o.getComponents<Collider>()) {
        if (c->isTrigger) return true;
    }
    return false;
}

// --- the population controllers ----------------------------------------------------------

void placedAll(Checker& k, const Component& c, const std::vector<Ref<SceneObject>>& points,
               const char* what);
// Declared ahead because the rules below use them, while their bodies rest on checkPlaced and
// modeMapOf further down.
void placedChildren(Checker& k, const Component& c, const SceneObject& parent, const char* what);

// Child i is level i + 1's start point, with at least the level's quota of spawn points.
void checkLevelManagment(Checker& k, const game::Level_Managment& l) {
    k.need(l, !l.Level.empty(), "Level holds no levels");
    const SceneObject& o = l.object();
    k.need(l, o.childCount() >= l.Level.size(),
           "has " + std::to_string(o.childCount()) + " start points for " +
               std::to_string(l.Level.size()) + " levels");
    // Row i is reported as level i + 1, so the first row, with start point child 0, reads as
    // "level 1" in the findings.
    for (std::size_t i = 0; i < l.Level.size(); ++i) {
        const game::level& row = l.Level[i];
        const std::string name = "level " + std::to_string(i + 1);
        k.need(l, row.maximum_Npcs > 0 && row.Spawned_same_time > 0 && row.delay_time >= 0,
               name + " needs a quota and enemies at once above 0 and a delay of 0 or more");
        // The missing start point has been reported by the count above; going on would ask for a
        // child that does not exist.
        if (i >= o.childCount()) continue;
        const std::size_t points = o.child(i).childCount();
        // The quota is clamped before the cast: -1 turned straight into an unsigned size would be
        // a huge number and give a second, nonsensical finding. The negative quota itself is
        // reported just above.
        k.need(l, points >= static_cast<std::size_t>(std::max(row.maximum_Npcs, 0)),
               name + " has " + std::to_string(points) + " spawn points for a quota of " +
                   std::to_string(row.maximum_Npcs));
        placedChildren(k, l, o.child(i), (name + " spawn point").c_str());
    }
    // The start points must stand clear as well as their spawn points, which the loop has checked
    // level by level.
    placedChildren(k, l, o, "start point");
    const game::GameManager* m = k.manager();
    k.need(l, m != nullptr, "there is no gameplay controller in the scene");
    // Both own "Level_Number" and move the player: they must never be shown together.
    if (m) k.need(l, !within(o, m->Level_Mode), "lies under Level_Mode beside the story director");
    if (const game::Story_Levels* d = k.director()) {
        // Tested both ways round, because either of the two may lie deeper than the other: the
        // director under this object's parent, or this object under the director's parent.
        k.need(l,
               !within(d->object(), Ref<SceneObject>(o.parent())) &&
                   !within(o, Ref<SceneObject>(d->object().parent())),
               "shares its content with the story director");
    }
}

void checkSpawn(Checker& k, const game::Spawn& s) {
    k.need(s, hasTrigger(s.object()), "has no trigger collider for the player to enter");
    k.setAll(s, s.Positions, "Positions", 1);
    // With a minimum of 0 the list may be empty, but an entry that is there must be set.
    k.setAll(s, s.Triggers, "Triggers", 0);
    placedAll(k, s, s.Positions, "position");
    // Looks through the whole checked set and not just this object, so a spawner checked on its
    // own gets this finding.
    k.need(s, k.first<game::Enemy_Spawner>() != nullptr,
           "there is no Enemy_Spawner in the scene to draw templates from");
}

void checkSurvival(Checker& k, const game::Survival_Manager& s) {
    const SceneObject& o = s.object();
    k.need(s, o.childCount() > 0, "has no first child holding the spawn points");
    if (o.childCount() > 0) {
        const std::size_t points = o.child(0).childCount();
        // The first wave needs a point for each enemy on top of those passed over as nearest. The
        // yard builds 16 points, so max_enemies and kSkippedNearest together may come to 16 at
        // most. A negative max_enemies is clamped here and reported further down.
        const auto needed = static_cast<std::size_t>(std::max(s.max_enemies, 0)) +
                            game::Survival_Manager::kSkippedNearest;
        k.need(s, points >= needed,
               "has " + std::to_string(points) + " spawn points, the first wave needs " +
                   std::to_string(needed));
        placedChildren(k, s, o.child(0), "spawn point");
    }
    k.need(s, s.max_enemies > 0, "max_enemies is not above 0");
    const game::GameManager* m = k.manager();
    // Templates of its own are enough. Without them the controller must offer both human and
    // zombie templates; one kind alone is reported.
    k.need(s, !s.NPCS.empty() || (m && !m->HumanNPC.empty() && !m->ZombiesNPC.empty()),
           "has no enemy templates and no controller to take them from");
}

void checkWaveManager(Checker& k, const game::WaveManager_New& w) {
    k.need(w, !w.Levels.empty(), "Levels holds no wave sets");
    k.templates(w, w.Enemys, "Enemys", 1);
    for (std::size_t i = 0; i < w.Levels.size(); ++i) {
        const game::LvlDetail& l = w.Levels[i];
        // Wave sets are numbered from 0 like their index, unlike the levels in
        // checkLevelManagment, which are numbered from 1.
        const std::string name = "wave set " + std::to_string(i);
        k.need(w, l.DelayInSpwn >= 0, name + " has a negative DelayInSpwn");
        k.setAll(w, l.Triggers, (name + " Triggers").c_str(), 1);
        for (const auto& t : l.Triggers) {
            // setAll has reported the empty entry; following it here would go through a null
            // reference.
            if (!t) continue;
            k.need(w, t->getComponent<game::TriggerScript>() != nullptr,
                   name + ": " + t->name() + " has no TriggerScript");
        }
    }
}

// Runs for each trigger in the set, whether or not a wave set lists it; checkWaveManager covers
// the other direction, from the list to the trigger.
void checkTriggerScript(Checker& k, const game::TriggerScript& t) {
    k.need(t, hasTrigger(t.object()), "has no trigger collider for the player to enter");
    k.setAll(t, t.EnemySpwnPoints, "EnemySpwnPoints", 1);
    placedAll(k, t, t.EnemySpwnPoints, "spawn point");
    k.need(t, k.first<game::WaveManager_New>() != nullptr,
           "there is no WaveManager_New in the scene to release the wave");
}

void checkModeCheck(Checker& k, const game::Mode_Check& m) {
    k.set(m, m.WarZone_Data, "WarZone_Data");
    k.set(m, m.Level_Data, "Level_Data");
}

void checkEnvLocking(Checker& k, const game::EnvLocking& e) {
    k.need(e, !e.setStringValue1.empty() && !e.setStringValue2.empty(),
           "a key name of the two environments is empty");
    k.set(e, e.JungleLocked, "JungleLocked");
    k.set(e, e.JungleUnlocked, "JungleUnlocked");
    k.set(e, e.MountLocked, "MountLocked");
    k.set(e, e.MountUnlocked, "MountUnlocked");
}

// Registered for DemolitionObjective itself, so objectives of derived classes pass through here
// too. The three references are those that wireDemolition fills from the site.
void checkDemolition(Checker& k, const game::DemolitionObjective& d) {
    k.need(d, hasTrigger(d.object()), "has no trigger volume on its object");
    k.set(d, d.blast_particles, "blast_particles");
    k.set(d, d.particles, "particles");
    k.set(d, d.Object_To_Destroy, "Object_To_Destroy");
    if (d.blast_particles)
        k.need(d, !d.blast_particles->activeSelf(), "blast_particles is shown before the blast");
    // demolitionSite meets this rule by making the target a sibling of the objective's root.
    // Moving the root under the target would bring this finding.
    if (d.Object_To_Destroy) {
        k.need(
            d, !d.object().transform().isChildOf(d.Object_To_Destroy->transform()),
            "Object_To_Destroy is its own object or an ancestor: the blast would end its routine");
    }
}

void checkPickFile(Checker& k, const game::pick_file& f) {
    k.need(f, hasTrigger(f.object()), "has no trigger volume on its object");
    k.set(f, f.file, "file");
    if (f.file)
        k.need(f, f.file->getComponentInChildren<MeshRenderer>(true) != nullptr,
               "file has no mesh");
}

// Checks an enemy from its root: the companion components first, then what must stop at death,
// then the weapon, then the body parts. Damage and attack may be null, so the blocks that look
// into them are guarded.
void checkEnemy(Checker& k, const EnemyAI& ai) {
    const SceneObject& root = ai.object();
    const auto* damage = root.getComponent<EnemyDamage>();
    const auto* attack = root.getComponent<game::NPCAttack>();
    k.need(ai, damage != nullptr, "no EnemyDamage beside the AI");
    k.need(ai, root.getComponent<game::DisappearEnemy>() != nullptr,
           "no DisappearEnemy beside the AI");
    k.need(ai, attack != nullptr, "no NPCAttack beside the AI");
    k.need(ai, root.getComponent<AudioSource>() != nullptr, "no audio source beside the AI");
    k.need(ai, root.getComponentInChildren<WorldMarker>(true) != nullptr, "no world marker");
    k.need(ai, !ai.attack.empty(), "the AI's attack reaches no weapon");
    k.set(ai, ai.animatedModel, "animatedModel");
    if (ai.animatedModel)
        k.need(ai, ai.animatedModel->getComponent<Animator>() != nullptr,
               "the model has no animator");
    if (damage) {
        k.need(ai, !damage->died.empty(), "the death event reaches no bookkeeping");
        // Compares addresses, so the list must hold this enemy's own component; one of the same
        // type on another object does not count.
        auto disabled = [&](const Component* c) {
            return std::any_of(damage->disableOnDeath.begin(), damage->disableOnDeath.end(),
                               [c](const Ref<Component>& r) { return r.get() == c; });
        };
        if (attack) k.need(ai, disabled(attack), "NPCAttack goes on firing after death");
        // A flash that is not set is left to the weapon check below, which asks for one from
        // enemies that shoot.
        if (attack && attack->muzzleFlash) {
            k.need(ai, disabled(attack->muzzleFlash.get()), "the muzzle flash stays after death");
        }
    }
    if (attack) {
        k.need(ai, attack->firesnd && attack->reloadsnd, "the weapon's sounds are not set");
        k.need(ai, attack->burstShots >= 1, "the weapon fires no shots per burst");
        // The two kinds of attack have different needs: a melee enemy must have a short attack
        // range and may lack a muzzle flash, while one that shoots must have the flash and is free
        // in its range.
        if (attack->isMeleeAttack) {
            k.need(ai, ai.attackRange <= 1.5f, "a melee enemy attacks from beyond 1.5 m");
        } else {
            k.set(ai, attack->muzzleFlash, "NPCAttack.muzzleFlash");
        }
    }
    int heads = 0, torsos = 0, limbs = 0;
    for (const BodyPartDamage* part : root.getComponentsInChildren<BodyPartDamage>(true)) {
        const SceneObject& o = part->object();
        const std::string name = "body part " + o.name();
        // The layer number in the text is written out by hand, so it must be changed along with
        // kEnemyLayer.
        k.need(ai, o.layer() == kEnemyLayer,
               name + " is on layer " + std::to_string(o.layer()) + ", not 13");
        k.need(ai, o.getComponent<Collider>() != nullptr, name + " has no collider");
        // Catches parts wired to another enemy: the owner and the AI must be the ones found on
        // this root, not just set.
        k.need(ai, part->owner.get() == damage, name + " does not report to the enemy's damage");
        k.need(ai, part->ai.get() == &ai, name + " does not name the enemy's AI");
        // The multipliers are compared exactly, which works because 4, 1 and 0.5 have exact float
        // values. A base damage of 20 thus becomes 80 on the head, 20 on the torso and 10 on a
        // limb.
        switch (part->kind) {
            case BodyPartDamage::Kind::Head:
                ++heads;
                k.need(ai, part->damageMultiplier == 4, name + ": a head hit must deal 4 times");
                break;
            case BodyPartDamage::Kind::Torso:
                ++torsos;
                k.need(ai, part->damageMultiplier == 1, name + ": the torso takes the base damage");
                break;
            case BodyPartDamage::Kind::Limb:
                ++limbs;
                k.need(ai, part->damageMultiplier == 0.5f, name + ": a limb takes half");
                break;
        }
    }
    // Exactly one head, but torsos and limbs may be split into more pieces: one head, two torsos
    // and six limbs pass, two heads do not.
    k.need(ai, heads == 1 && torsos >= 1 && limbs >= 4, "needs a head, a torso and four limbs");
}

void checkPlayer(Checker& k, const PlayerCharacter& p) {
    const SceneObject& o = p.object();
    k.need(p, o.compareTag("Player"), "the player's body is not tagged \"Player\"");
    // As with the enemy's layer, the 11 in the message and the 20 for the lean proxy below are
    // literal and must follow their constants.
    k.need(p, o.layer() == kPlayerLayer,
           "the player's body is on layer " + std::to_string(o.layer()) + ", not 11");
    k.need(p, o.getComponent<Collider>() != nullptr, "the player's body has no collider");
    k.set(p, p.weaponObject, "weaponObject");
    if (p.weaponObject)
        k.need(p, p.weaponObject->getComponent<WeaponEffects>() != nullptr,
               "weaponObject has no weapon effects");
    const auto* movement = o.getComponent<PlayerMovement>();
    k.need(p, movement != nullptr, "no PlayerMovement on the player");
    if (movement) {
        k.set(p, movement->leanProxy, "PlayerMovement.leanProxy");
        // The proxy must be a target in its own right, with a layer, a collider and damage, so it
        // is checked apart from the body. An unset proxy ends here with the one finding above.
        if (const SceneObject* lean = movement->leanProxy.get()) {
            k.need(p, lean->layer() == kLeanLayer, "the lean proxy is not on layer 20");
            k.need(p, lean->getComponent<Collider>() != nullptr, "the lean proxy has no collider");
            k.need(p, lean->getComponent<LeanColliderDamage>() != nullptr,
                   "the lean proxy takes no damage");
        }
    }
}

void checkCamera(Checker& k, const CameraControl& view) {
    k.need(view, view.object().compareTag("MainCamera"),
           "the view's camera is not tagged \"MainCamera\"");
    k.need(view, view.object().getComponent<Camera>() != nullptr, "no camera on the view's object");
    k.set(view, view.player, "player");
    // The reference must lead to the object that carries PlayerCharacter itself; the player's
    // children are not searched.
    if (view.player)
        k.need(view, view.player->getComponent<PlayerCharacter>() != nullptr,
               "player is not the player's body");
}

void checkWeapons(Checker& k, const WeaponsManager& w) {
    k.setAll(w, w.weapons, "weapons", weaponSlotCount());
    // A list that is too short has been reported, and the lookups below index up to the last
    // showcase slot without a test.
    if (w.weapons.size() < weaponSlotCount()) return;
    auto slot = [&](std::size_t i) { return w.weapons[i].get(); };
    if (slot(0)) k.need(w, slot(0)->isMelee, "slot 0 is not the knife");
    if (slot(1)) k.need(w, slot(1)->isGrenade, "slot 1 is not the grenades");
    for (std::size_t i = kFirstShowcaseSlot; i < weaponSlotCount(); ++i) {
        const WeaponBehaviour* weapon = slot(i);
        if (!weapon) continue;
        // One mesh marked as view model anywhere under the weapon is enough; its other meshes may
        // lack the mark.
        bool drawn = false;
        for (const MeshRenderer* mesh :
             weapon->object().getComponentsInChildren<MeshRenderer>(true)) {
            drawn = drawn || mesh->viewModel;
        }
        k.need(w, drawn, "showcase weapon in slot " + std::to_string(i) + " has no view model");
    }
}

void checkGunLock(Checker& k, const game::GunLockManagemnt& g) {
    k.setAll(g, g.weaponObje, "weaponObje", showcaseWeaponCount());
    const auto* weapons = k.first<WeaponsManager>();
    if (!weapons) {
        k.need(g, false, "there is no weapons manager to hand the weapon to");
        return;
    }
    for (std::size_t i = 0; i < g.weaponObje.size(); ++i) {
        // Entry 0 belongs to slot kFirstShowcaseSlot, entry 1 to the one after, and so on. Both
        // lists must name the same weapons in the same order, or the lock screen would hand out a
        // different weapon from the one it shows.
        const std::size_t slot = i + kFirstShowcaseSlot;
        k.need(g, slot < weapons->weapons.size() && weapons->weapons[slot] == g.weaponObje[i].get(),
               "weaponObje[" + std::to_string(i) + "] is not the weapon of slot " +
                   std::to_string(slot));
    }
}

void checkWeaponSwitch(Checker& k, const game::WeaponSwitch& s) {
    const std::size_t n = s.weapon.size();
    k.setAll(s, s.weapon, "weapon", showcaseWeaponCount());
    // The price, damage, range and power lists run parallel to the weapon list, so they are held
    // to its actual length: six weapons with five prices is a finding.
    k.need(s,
           s.prices.size() == n && s.damagesValues.size() == n && s.rangeValues.size() == n &&
               s.powerValues.size() == n,
           "the per-weapon arrays do not hold one entry per showcase weapon");
    k.setAll(s, s.specsSliders, "specsSliders", 3);
    k.set(s, s.priceText, "priceText");
    k.set(s, s.buy, "buy");
    k.set(s, s.playButton, "playButton");
    k.set(s, s.lockButton, "lockButton");
    k.set(s, s.Unloced, "Unloced");
    k.set(s, s.NotEnough, "NotEnough");
    k.set(s, s.Level_Panel, "Level_Panel");
    k.set(s, s.loading_Panel, "loading_Panel");
    k.setAll(s, s.Levels, "Levels", kMissions);
    for (const Ref<SceneObject>& level : s.Levels) {
        if (!level) continue;
        k.need(s, level->getComponent<Button>() != nullptr, level->name() + " has no button");
        // The child index must lie below the count: a lock mark at child 2 needs at least three
        // children.
        k.need(s, level->childCount() > game::WeaponSwitch::kLevelLockChild,
               level->name() + " has no lock mark as child 2");
    }
}

void checkLevelLoading(Checker& k, const game::LevelLoading& l) {
    k.set(l, l.loadingScreen, "loadingScreen");
    k.set(l, l.slider, "slider");
    k.set(l, l.progressText, "progressText");
}

void checkScore(Checker& k, const game::Score& s) {
    k.set(s, s.scoreText, "scoreText");
}

void checkButton(Checker& k, const Button& b) {
    // The objectives bind the director's Pick button while the mission runs.
    const bool pick = k.director() && k.director()->Pick.get() == &b;
    // Any one of the three is enough: being the director's Pick button, having a click handler, or
    // having a press handler.
    k.need(b, pick || !b.onClick.empty() || !b.onPointerDown.empty(), "does nothing when pressed");
    // Measured on the screen rectangle, not on the widget's own size, at the reference size
    // kScreen. Both sides must reach kMinTouch, so a wide but flat button is reported. The message
    // cuts fractions off, so a side of 47.9 reads as 47.
    const Widget::Rect r = b.screenRect(kScreen);
    k.need(b, r.w >= ui::kMinTouch && r.h >= ui::kMinTouch,
           "is " + std::to_string(static_cast<int>(r.w)) + " x " +
               std::to_string(static_cast<int>(r.h)) + " px at 720p, too small for a thumb");
}

// Whether a point is inside one of the map's solid pieces (the body's middle height).
const Collider* solidAt(const SceneObject& map, Vec3 feet) {
    // Testing 1 m above the feet keeps the floor they stand on from counting as a solid: feet at y
    // 0 are tested at y 1.
    const Vec3 p = feet + Vec3{0, 1.0f, 0};
    for (const Collider* c : map.getComponentsInChildren<Collider>(true)) {
        if (c->isTrigger) continue;
        Vec3 lo, hi;
        // The test is made against a box along the world's axes, so for a piece turned on its base
        // it can take in corners that the piece itself leaves free.
        c->worldBounds(lo, hi);
        // The comparisons are strict, so a point exactly on a face counts as outside.
        if (p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y && p.z > lo.z && p.z < hi.z)
            return c;
    }
    return nullptr;
}

// A start or spawn point stands on the map's floor, inside its walls and clear of its solids.
void checkPlaced(Checker& k, const Component& c, const SceneObject& map, const SceneObject& point,
                 const std::string& what) {
    const SceneObject* floor = map.find("Floor");
    // Without a floor there is nothing to measure against, so the point passes in silence;
    // checkMissionMap reports a mission map that lacks one.
    if (!floor || !floor->getComponent<Collider>()) return;
    Vec3 lo, hi;
    floor->getComponent<Collider>()->worldBounds(lo, hi);
    // The margin kept from the edge of the floor: on a floor from -35 to 35 a point must lie
    // between -34.4 and 34.4 on both axes.
    constexpr float kWall = 0.6f;
    const Vec3 p = point.transform().position();
    k.need(c, p.x > lo.x + kWall && p.x < hi.x - kWall && p.z > lo.z + kWall && p.z < hi.z - kWall,
           what + " lies outside the map's walls");
    // Independent of the wall test, so a point can get both findings. Height is not compared with
    // the floor's in either of them.
    if (const Collider* in = solidAt(map, p))
        k.need(c, false, what + " is inside " + in->object().path());
}

// The map of a mode's content: the child with the navigation baker of the nearest ancestor
// that has one.
const SceneObject* modeMapOf(const SceneObject& o) {
    // Climbs from the object itself to the root and at each step looks at direct children. From
    // the survival controller, the first step up reaches the mode object, whose children include
    // the yard.
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        for (const Transform* child : t->children()) {
            if (child->object().getComponent<NavBaker>()) return &child->object();
        }
    }
    return nullptr;
}

void placedAll(Checker& k, const Component& c, const std::vector<Ref<SceneObject>>& points,
               const char* what) {
    const SceneObject* map = modeMapOf(c.object());
    // No map with a baker above the object means no placement check, so content checked outside
    // its mode gets no finding for this.
    if (!map) return;
    for (const auto& point : points) {
        // Unset entries are passed over here; the rules that own the list report them through
        // setAll.
        if (point) checkPlaced(k, c, *map, *point, std::string(what) + " " + point->name());
    }
}

void placedChildren(Checker& k, const Component& c, const SceneObject& parent, const char* what) {
    // Wraps the children as references so that points held as children and points held in a list
    // go through the same check.
    std::vector<Ref<SceneObject>> points;
    for (Transform* child : parent.transform().children())
        points.emplace_back(&child->object());
    placedAll(k, c, points, what);
}

void checkMissionMap(Checker& k, const MissionMap& m) {
    k.set(m, m.map, "map");
    k.set(m, m.startPoint, "startPoint");
    if (!m.map) return;
    const SceneObject* floor = m.map->find("Floor");
    // Here a missing floor is a finding of its own, because checkPlaced would let each point pass
    // without it.
    k.need(m, floor && floor->getComponent<Collider>(), "the map has no floor");
    if (!floor || !floor->getComponent<Collider>()) return;
    auto placed = [&](const SceneObject& point, const std::string& what) {
        checkPlaced(k, m, *m.map, point, what);
    };
    if (m.startPoint) placed(*m.startPoint, "the start point");
    // Each child of the mission object is taken for a spawn point, also in missions whose script
    // names its points by reference.
    for (Transform* child : m.object().transform().children()) {
        placed(child->object(), "spawn point " + child->object().name());
    }
}

// A rule with its component type hidden, so that rules for different types fit in one table. Call
// check after matches has said yes: it casts to a reference, which throws when the type is wrong.
struct Rule {
    std::function<bool(const Component&)> matches;
    std::function<void(Checker&, const Component&)> check;
};

// Makes a Rule from a plain function that takes its own component type. The type test accepts
// derived classes, and the function pointer is captured by value, so the rule can outlive this
// call.
template <class T>
Rule rule(void (*check)(Checker&, const T&)) {
    return {[](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
            [check](Checker& k, const Component& c) { check(k, dynamic_cast<const T&>(c)); }};
}

// The table is built on the first call and kept. A component type without a row here is not
// checked, so a new check function takes effect once it is added. Rows do not exclude each other:
// a component that fits two of them is checked by both.
const std::vector<Rule>& rules() {
    static const std::vector<Rule> table = {
        rule<game::GameManager>(checkGameManager),
        rule<game::Story_Levels>(checkDirector),
        rule<game::Level_1>(checkLevel1),
        rule<game::Level_3>(checkLevel3),
        rule<game::Level_4>(checkLevel4),
        rule<game::Level_5>(checkLevel5),
        rule<game::Level_6>(checkLevel6),
        rule<game::Level_7>(checkLevel7),
        rule<game::Level_8>(checkLevel8),
        rule<game::Level_9>(checkLevel9),
        rule<game::Level_10>(checkLevel10),
        rule<game::DemolitionObjective>(checkDemolition),
        rule<game::pick_file>(checkPickFile),
        rule<EnemyAI>(checkEnemy),
        rule<PlayerCharacter>(checkPlayer),
        rule<CameraControl>(checkCamera),
        rule<WeaponsManager>(checkWeapons),
        rule<game::GunLockManagemnt>(checkGunLock),
        rule<game::WeaponSwitch>(checkWeaponSwitch),
        rule<game::LevelLoading>(checkLevelLoading),
        rule<game::Score>(checkScore),
        rule<Button>(checkButton),
        rule<MissionMap>(checkMissionMap),
        rule<game::Level_Managment>(checkLevelManagment),
        rule<game::Spawn>(checkSpawn),
        rule<game::Survival_Manager>(checkSurvival),
        rule<game::WaveManager_New>(checkWaveManager),
        rule<game::TriggerScript>(checkTriggerScript),
        rule<game::Mode_Check>(checkModeCheck),
        rule<game::EnvLocking>(checkEnvLocking),
    };
    return table;
}

// Goes component by component in walk order, so the findings about one object stay together, and
// those about one component follow the order of the table. It stands below the table because it
// needs it.
std::vector<Finding> Checker::run() {
    for (const Component* c : components_) {
        for (const Rule& r : rules()) {
            if (r.matches(*c)) r.check(*this, *c);
        }
    }
    return std::move(findings_);
}

}  // namespace

std::vector<Finding> checkScene(const Engine& engine) {
    return Checker(engine.roots()).run();
}

// The controller and the director are looked for in these roots alone, so rules that depend on
// them report their absence when a part of a scene is passed by itself.
std::vector<Finding> checkObjects(const std::vector<SceneObject*>& roots) {
    return Checker(roots).run();
}

// Makes a copy of the template in a scratch scene and checks that, since the rules work on live
// objects. The findings hold text and not pointers into the copy, so they stay valid after the
// scratch scene is gone.
std::vector<Finding> checkTemplate(Engine& engine, const TemplateRef& tmpl) {
    // There is no object to take a path from, so a fixed label stands in its place.
    if (!tmpl) return {{"(template)", "the template is empty"}};
    Scene scratch(engine, "template check", -1, false);
    SceneObject& copy = scratch.instantiate(tmpl);
    return Checker({&copy}).run();
}

// One line per finding, with the path before the problem; an empty list gives an empty string.
std::string describe(const std::vector<Finding>& findings) {
    std::string out;
    for (const Finding& f : findings)
        out += f.path + ": " + f.problem + "\n";
    return out;
}

}  // namespace sl::content
