// Every scene the game ships gives its components what they need, and the checker that says
// so catches the faults a scene can really have.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "_Level_Scripts/Story_Levels.h"
#include "_Level_Scripts/Survival_Manager.h"
#include "_Scripts/GameManager.h"
#include "_Scripts/GunLockManagemnt.h"
#include "_Scripts/Level_Managment.h"
#include "content/enemies.h"
#include "content/scene_check.h"
#include "content/scenes/gameplay_scene.h"
#include "enemy/NPCAttack.h"
#include "platform/core/mesh_renderer.h"
#include "platform/kit/enemies/body_part_damage.h"
#include "platform/kit/enemies/enemy_damage.h"
#include "platform/kit/player/player_movement.h"
#include "platform/physics/physics.h"
#include "platform/kit/testing/test_arena.h"
#include "platform/ui/image.h"
#include "tests/content/content_fixture.h"
#include "wavespawner/WaveManager_New.h"

namespace sl::content::test {
namespace {

// One scene to load by buildIndex. The name is the scene name the engine must report after the
// load, so a wrong index fails there, before the check could pass on another scene. An empty
// prepare leaves the store as the fixture made it.
struct SceneCase {
    const char* name;
    int buildIndex;
    // Store values before the load: the gameplay scene is checked with a mission running.
    std::function<void(Store&)> prepare;
};

class ShippedScenes : public ::testing::TestWithParam<SceneCase> {};

TEST_P(ShippedScenes, GiveEveryComponentWhatItNeeds) {
    ContentFixture f;
    const SceneCase& c = GetParam();
    // A nullptr in the list becomes an empty function, and calling one throws, hence the test
    // before the call.
    if (c.prepare) c.prepare(f.store());
    ASSERT_TRUE(f.engine.loadSceneNow(c.buildIndex));
    EXPECT_EQ(f.engine.activeSceneName(), c.name);
    // Five frames run first, so the check sees the components after their start-up and first ticks
    // and not only as the load left them.
    f.frames(5);
    const std::vector<Finding> findings = checkScene(f.engine);
    EXPECT_TRUE(findings.empty()) << describe(findings);
    // An empty list of findings is not enough: an error the engine counted during the load or the
    // five frames fails the case as well.
    EXPECT_EQ(f.engine.errorCount(), 0u);
}

// The gameplay scene is listed twice because what runs in it depends on the store: once with
// nothing prepared, once with mission 10 chosen.
INSTANTIATE_TEST_SUITE_P(SceneList, ShippedScenes,
                         ::testing::Values(SceneCase{"Start", 0, nullptr},
                                           SceneCase{"WeaponSelect", 2, nullptr},
                                           SceneCase{"Gameplay", 1, nullptr},
                                           SceneCase{"Gameplay", 1,
                                                     [](Store& s) {
                                                         s.setInt("Level_Mode", 1);
                                                         s.setInt("Zombie_Selected", 1);
                                                         s.setInt("Level_Number", 10);
                                                     }}),
                         [](const auto& info) {
                             // Test names must be unique within a suite and two cases are called
                             // "Gameplay", so the position in the list is appended: Start0,
                             // WeaponSelect1, Gameplay2, Gameplay3. The number is not the build
                             // index.
                             return std::string(info.param.name) + std::to_string(info.index);
                         });

TEST(EnemyTemplates, AreRegisteredWithTheirWholeKit) {
    ContentFixture f;
    const std::vector<TemplateRef> registered = f.engine.templates().loadAll(kEnemyFolder);
    std::vector<std::string> names;
    for (const TemplateRef& t : registered)
        names.push_back(t->name);
    // Comparing whole vectors pins the order and the count too: a fifth template in the folder, or
    // two swapped, fails here.
    EXPECT_EQ(names, (std::vector<std::string>{"Rifleman", "Gunner", "Walker", "Runner"}));
    for (const TemplateRef& t : registered) {
        const std::vector<Finding> findings = checkTemplate(f.engine, t);
        EXPECT_TRUE(findings.empty()) << t->name << ":\n" << describe(findings);
    }
}

// The kit's arena as the game's console and the crowd benchmarks load it: the enemies in it
// are the ones the game ships, with the game's weapon, and they find what they need there.
TEST(KitArena, IsPeopledWithTheShippedEnemies) {
    struct Case {
        bool zombies;
        std::vector<std::string> kinds;
    };
    // Each kind of arena gets its own fixture and engine, so scene 100 can be registered again and
    // no enemy carries over from the first pass.
    for (const Case& c : {Case{false, {"Rifleman", "Gunner"}}, Case{true, {"Walker", "Runner"}}}) {
        // The first kind serves as the label in failure output, so kinds must never be empty.
        SCOPED_TRACE(c.kinds.front());
        ContentFixture f;
        ArenaOptions options;
        options.zombies = c.zombies;
        options.enemies = 8;
        // Index 100 keeps clear of the indices 0 to 2 that the shipped scenes use in the same
        // engine.
        registerArenaScene(f.engine.scenes(), 100, "KitArena", withShippedEnemies(options));
        ASSERT_TRUE(f.engine.loadSceneNow(100));
        f.frames(120);
        // Enemies are recognised by their attack component, and the object that carries it must
        // bear the template's name. That holds only while an instance keeps the plain name of its
        // template, which the path "/Rifleman" in the fault tests relies on too.
        const auto attacks = f.engine.findComponents<game::NPCAttack>();
        EXPECT_EQ(attacks.size(), 8u);
        std::vector<SceneObject*> enemies;
        for (game::NPCAttack* attack : attacks) {
            const std::string& kind = attack->object().name();
            // Each enemy must be one of the allowed kinds, but nothing here demands that both
            // kinds turn up among the eight.
            EXPECT_NE(std::find(c.kinds.begin(), c.kinds.end(), kind), c.kinds.end()) << kind;
            enemies.push_back(&attack->object());
        }
        // The arena's player is the kit's (five weapons), not the game's: only the enemies
        // are held to the game's rules.
        const std::vector<Finding> findings = checkObjects(enemies);
        EXPECT_TRUE(findings.empty()) << describe(findings);
        EXPECT_EQ(f.engine.errorCount(), 0u);
    }
}

// --- the checker finds real faults -------------------------------------------------------------

// The gameplay scene as built, not yet live, with one enemy placed: a fault is made in it
// and the checker must name the object it is on.
class BrokenScene {
public:
    BrokenScene() : scene(f.engine, "Gameplay", 1, false) {
        // The enemy goes in after the scene is built and becomes a root object, which is why the
        // faults reach it as "/Rifleman".
        buildGameplayScene(scene);
        scene.instantiate(enemyTemplate(EnemyKind::Rifleman), {0, 0, 10}, Quat::identity());
    }
    // Throws on an unknown path instead of returning null, so a renamed object ends the test with
    // the path in the message and not with a crash inside a fault.
    SceneObject& at(const std::string& path) {
        SceneObject* o = scene.find(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    // Goes through at(), so a missing object and a missing component give different messages.
    template <class T>
    T& component(const std::string& path) {
        T* c = at(path).getComponent<T>();
        if (!c) throw std::runtime_error("no component on " + path);
        return *c;
    }
    // Starts from this scene's own roots, so the objects can be checked without loading the scene
    // into the engine.
    std::vector<Finding> check() const { return checkObjects(scene.roots()); }

    // Must stay declared before scene: members are built in this order and scene takes f.engine.
    // On the way out scene goes first, while its engine still exists.
    ContentFixture f;
    Scene scene;
};

// One change to a sound scene and the finding it must cause. The path is compared whole, the
// problem as a substring. The path is that of the object the finding is reported on, which may
// differ from the one changed: a leg on the wrong layer is reported at "/Rifleman".
struct Fault {
    const char* name;
    std::function<void(BrokenScene&)> make;
    const char* path;     // where the finding must point
    const char* problem;  // a fragment of what it must say
};

class CheckerFindsFault : public ::testing::TestWithParam<Fault> {};

// The baseline for the faults below: the same scene, enemy included, has no findings, so whatever
// they turn up comes from the change they make.
TEST(SceneChecker, FindsNothingInTheSceneAsBuilt) {
    BrokenScene s;
    const std::vector<Finding> findings = s.check();
    EXPECT_TRUE(findings.empty()) << describe(findings);
}

// Builds a new scene for each fault, so changes never add up.
TEST_P(CheckerFindsFault, AndNamesTheObject) {
    BrokenScene s;
    const Fault& fault = GetParam();
    fault.make(s);
    const std::vector<Finding> findings = s.check();
    // One matching finding is enough. Others may stand beside it, since a single change can break
    // more than one rule: swapping two missions puts both out of place.
    const bool found = std::any_of(findings.begin(), findings.end(), [&](const Finding& f) {
        return f.path == fault.path && f.problem.find(fault.problem) != std::string::npos;
    });
    EXPECT_TRUE(found) << "expected at " << fault.path << ": " << fault.problem << "\ngot:\n"
                       << describe(findings);
}

// The name of each fault becomes part of a test name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Faults, CheckerFindsFault,
    ::testing::Values(
        Fault{"BodyPartOffTheEnemyLayer",
              [](BrokenScene& s) { s.at("/Rifleman/Model/Hip L/Leg L").setLayer(0); }, "/Rifleman",
              "Leg L is on layer 0, not 13"},
        Fault{"HeadShotWorthTheBaseDamage",
              [](BrokenScene& s) {
                  s.component<BodyPartDamage>("/Rifleman/Model/Upper Body/Head").damageMultiplier =
                      1;
              },
              "/Rifleman", "4 times"},
        Fault{"DeathReachesNoBookkeeping",
              [](BrokenScene& s) { s.component<EnemyDamage>("/Rifleman").died.clear(); },
              "/Rifleman", "death event"},
        Fault{"MissionsOutOfOrder",
              [](BrokenScene& s) {
                  auto& d = s.component<game::Story_Levels>("/Level_Mode/Story");
                  // Entry i must be child i, counted from zero. After the swap entries 2 and 3 are
                  // both wrong, and the expected text asks for the first of them.
                  std::swap(d.Levels[2], d.Levels[3]);
              },
              "/Level_Mode/Story", "Levels[2] is not child 2"},
        Fault{"PropAmongSpawnPoints",
              [](BrokenScene& s) {
                  // The renderer is what matters: the children of a mission are taken as spawn
                  // points, and a point may carry nothing to draw.
                  s.at("/Level_Mode/Mission 7").createChild("Crate").addComponent<MeshRenderer>();
              },
              "/Level_Mode/Mission 7", "Crate is not a bare spawn point"},
        Fault{"ObjectiveShownBeforeItsMission",
              [](BrokenScene& s) { s.at("/Map 6/Tank").setActive(true); }, "/Level_Mode/Mission 6",
              "Tank is shown"},
        Fault{"DirectorWithoutPick",
              [](BrokenScene& s) {
                  s.component<game::Story_Levels>("/Level_Mode/Story").Pick = nullptr;
              },
              "/Level_Mode/Story", "Pick is not set"},
        Fault{"ControllerInsideTheHud",
              [](BrokenScene& s) {
                  // Moving the object changes its path, so the finding is expected under
                  // "/Canvas/hud" and no longer at "/GameManager".
                  s.at("/GameManager").transform().setParent(&s.at("/Canvas/hud").transform());
              },
              "/Canvas/hud/GameManager", "inside a HUD part"},
        Fault{"OneSoldierTemplate",
              [](BrokenScene& s) {
                  s.component<game::GameManager>("/GameManager").HumanNPC.pop_back();
              },
              "/GameManager", "HumanNPC has 1 templates"},
        Fault{"PlayerOffItsLayer", [](BrokenScene& s) { s.at("/Player").setLayer(0); }, "/Player",
              "not 11"},
        Fault{"LeanProxyOffItsLayer",
              [](BrokenScene& s) { s.at("/Player/Lean Proxy").setLayer(11); }, "/Player",
              "lean proxy is not on layer 20"},
        Fault{"WeaponLockOutOfStep",
              [](BrokenScene& s) {
                  auto& lock = s.component<game::GunLockManagemnt>("/GunLock");
                  // The lock's list follows the weapon order, whose first entry sits in slot 3, so
                  // the swap puts another weapon at index 0.
                  std::swap(lock.weaponObje[0], lock.weaponObje[1]);
              },
              "/GunLock", "weaponObje[0] is not the weapon of slot 3"},
        Fault{"SpawnPointInsideABuilding",
              [](BrokenScene& s) {
                  // The coordinates matter only because a building stands there. If the map's
                  // layout changes, this point must be moved into a building again or the fault
                  // disappears.
                  s.at("/Level_Mode/Mission 9/North Street").transform().setPosition({-20, 0, 24});
              },
              "/Level_Mode/Mission 9", "North Street is inside"},
        Fault{"StartOutsideTheWalls",
              [](BrokenScene& s) {
                  // The start point hangs under the story director, yet the finding is expected on
                  // the mission it serves.
                  s.at("/Level_Mode/Story/Start 2").transform().setPosition({0, 0, -60});
              },
              "/Level_Mode/Mission 2", "the start point lies outside"},
        Fault{
            "SurvivalShortOfSpawnPoints",
            [](BrokenScene& s) {
                // The spawn points stay as they are and the demand changes: with 20 here the first
                // wave needs 22 points, more than the manager has.
                s.component<game::Survival_Manager>("/Survival_Mode/Survival_Manager").max_enemies =
                    20;
            },
            "/Survival_Mode/Survival_Manager", "the first wave needs 22"},
        Fault{"SurvivalPointInsideAShed",
              [](BrokenScene& s) {
                  s.at("/Survival_Mode/Survival_Manager/Spawn Points/Spawn 1")
                      .transform()
                      .setPosition({27, 0, 27});
              },
              "/Survival_Mode/Survival_Manager", "spawn point Spawn 1 is inside"},
        Fault{"LevelQuotaAboveItsPoints",
              [](BrokenScene& s) {
                  // Level[0] is reported as level 1. It has 3 spawn points, so a quota of 30
                  // cannot be met.
                  s.component<game::Level_Managment>("/Operations/Level_Data/Level_Managment")
                      .Level[0]
                      .maximum_Npcs = 30;
              },
              "/Operations/Level_Data/Level_Managment", "level 1 has 3 spawn points"},
        Fault{"LevelControllerBesideTheStoryDirector",
              [](BrokenScene& s) {
                  // As with the controller in the HUD, the new parent gives the object a new path,
                  // and the finding is expected there.
                  s.at("/Operations/Level_Data/Level_Managment")
                      .transform()
                      .setParent(&s.at("/Level_Mode").transform());
              },
              "/Level_Mode/Level_Managment", "under Level_Mode"},
        Fault{"SpawnVolumeThatIsNotATrigger",
              [](BrokenScene& s) {
                  // The collider stays in place and merely turns solid, so the checker has to look
                  // at the flag and not just at whether a collider exists.
                  s.component<BoxCollider>("/Operations/WarZone_Data/Spawn 1").isTrigger = false;
              },
              "/Operations/WarZone_Data/Spawn 1", "no trigger collider"},
        Fault{"WaveVolumeWithoutItsScript",
              [](BrokenScene& s) {
                  auto& waves =
                      s.component<game::WaveManager_New>("/Operations/Wave_Data/WaveManager_New");
                  // The replacement is a real object, not null, so a check for unset references
                  // would miss it; the checker must look for the script on it.
                  waves.Levels[0].Triggers[1] = &s.at("/Operations/Wave_Data/Player Start");
              },
              "/Operations/Wave_Data/WaveManager_New", "Player Start has no TriggerScript"},
        Fault{"ButtonThatDoesNothing",
              [](BrokenScene& s) {
                  s.component<Button>("/Canvas/LevelComplete/Card/Next").onClick.clear();
              },
              "/Canvas/LevelComplete/Card/Next", "does nothing"},
        Fault{"ButtonTooSmallForAThumb",
              [](BrokenScene& s) {
                  // The face is the button's first widget: its box is the one the thumb hits.
                  s.component<Image>("/Canvas/hud/Pause").place({1, 1}, {-52, -110}, {30, 30});
              },
              "/Canvas/hud/Pause", "too small"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sl::content::test
