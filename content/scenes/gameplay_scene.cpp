/*
 * Assembles the gameplay scene in one pass, from the sun and the controller to the player rig, the
 * HUD, the story missions and the other modes. The builders hand back references or pointers to
 * what they made, and the two wire functions copy those into the public fields of the director and
 * the manager. The order follows from what each step takes: the HUD needs the manager and the rig,
 * the missions need the rig and the sun, and the wiring needs them all. The mission maps and the
 * roots of the story and survival modes start hidden.
 */
#include "content/scenes/gameplay_scene.h"

#include <string>

#include "_Level_Scripts/Story_Levels.h"
#include "_Scripts/GameManager.h"
#include "_Scripts/GunLockManagemnt.h"
#include "_Scripts/KitHooks.h"
#include "content/components/MissionLook.h"
#include "content/components/MissionMap.h"
#include "content/components/MusicTrack.h"
#include "content/components/ReportWhenShown.h"
#include "content/components/StoryUnlocks.h"
#include "content/enemies.h"
#include "content/modes/modes.h"
#include "content/modes/story/missions.h"
#include "content/scenes/gameplay_hud.h"
#include "content/scenes/player_rig.h"
#include "platform/core/camera.h"
#include "platform/core/light.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/kit/navigation/nav_baker.h"
#include "platform/kit/weapons/weapon_behaviour.h"

namespace sl::content {
namespace {

// The two handles the caller still needs: the hidden root goes to the manager, and the director
// gets its HUD parts in wireDirector.
struct StoryContent {
    SceneObject* levelMode = nullptr;
    game::Story_Levels* director = nullptr;
};

// Returns the light and not its object, because the missions hold the light itself; the manager is
// given the object through sun.object().
Light& buildSun(Scene& scene) {
    SceneObject& sun = scene.createObject("Sun");
    sun.transform().setRotation(Quat::euler(50, -30, 0));
    return sun.addComponent<Light>();
}

// The ten missions and their maps, and the director after them.
StoryContent buildStory(Scene& scene, const PlayerRig& player, Light& sun) {
    StoryContent story;
    SceneObject& levelMode = scene.createObject("Level_Mode");
    levelMode.setActive(false);
    story.levelMode = &levelMode;

    std::vector<SceneObject*> missions;
    // A loop of its own: the second loop hangs the start points on the director, so the director
    // must exist by then, yet it has to follow all the missions among the children.
    for (int n = 1; n <= kMissionCount; ++n) {
        SceneObject& mission = levelMode.createChild("Mission " + std::to_string(n));
        mission.setActive(false);
        missions.push_back(&mission);
    }
    SceneObject& directorObject = levelMode.createChild("Story");
    directorObject.addComponent<ReportWhenShown>().event = ReportWhenShown::Event::LevelStarted;
    auto& director = directorObject.addComponent<game::Story_Levels>();
    story.director = &director;
    directorObject.addComponent<StoryUnlocks>();

    for (int n = 1; n <= kMissionCount; ++n) {
        // Missions count from 1 and the vector from 0, so mission 1 is missions[0] and mission 10
        // is missions[9].
        SceneObject& mission = *missions[static_cast<std::size_t>(n - 1)];
        SceneObject& start = directorObject.createChild("Start " + std::to_string(n));
        SceneObject& map = scene.createObject("Map " + std::to_string(n));
        map.setActive(false);
        // Maps are planned with the action to the north; see kMapTurn.
        map.transform().setLocalRotation(Quat::euler(0, kMapTurn, 0));
        // The map is a root of its own and not a child of the mission, so the mission takes the
        // same turn to keep its spawn points lined up with the map.
        mission.transform().setLocalRotation(Quat::euler(0, kMapTurn, 0));
        map.addComponent<NavBaker>();

        // The look and the map come first on the mission object, so they are in place
        // before the mission's script starts.
        auto& look = mission.addComponent<MissionLook>();
        look.sun = &sun;
        look.camera = player.camera->getComponent<Camera>();
        auto& shown = mission.addComponent<MissionMap>();
        shown.map = &map;
        shown.startPoint = &start;

        MissionContext context{scene, mission, map, start, look, player};
        buildMission(n, context);
        // Both lists grow by one entry per pass, so index n - 1 means mission n in each; the
        // mission table needs a row for every n up to kMissionCount.
        director.Levels.emplace_back(&mission);
        director.Level_Objectives.emplace_back(
            missionTable()[static_cast<std::size_t>(n - 1)].objective);
    }
    director.NPCS = soldierTemplates();
    return story;
}

void wireDirector(game::Story_Levels& director, const GameplayHud& hud) {
    director.Objective_Box = hud.objectiveBox;
    director.objective_text = hud.objectiveText;
    director.Pick = hud.pick;
    director.level = hud.missionLabel;
    director.Objective_Complete = hud.objectiveComplete;
}

// Every object passed in must exist by now, which is why the survival root is created empty before
// this call and filled by buildSurvival after it.
void wireManager(game::GameManager& m, const PlayerRig& player, const GameplayHud& hud,
                 SceneObject& levelMode, SceneObject& survival, SceneObject& sun) {
    m.FPS_Player = player.root;
    m.HumanNPC = soldierTemplates();
    m.ZombiesNPC = zombieTemplates();
    m.Level_Text = hud.levelText;
    m.NPCLeft = hud.kills;
    m.autoFireImage = hud.autoFire;
    m.scoreanim = hud.coinPulse;
    m.PlayerHealth = player.character;
    m.HeadShotIcon = hud.headShotIcon;
    m.GamePlay = hud.gamePlay;
    m.gameplay_Canvas = hud.gameplayCanvas;
    m.hud = hud.hud;
    m.GamePause = hud.gamePause;
    m.LevelOver = hud.levelOver;
    m.LevelComplete = hud.levelComplete;
    m.LoadingSplash = hud.loadingSplash;
    // This is the rack that carries all the weapon slots, not the object of a single weapon.
    m.FPS_PlayerWeapon = &player.weapons->object();
    m.Survival_Mode = &survival;
    m.Level_Mode = &levelMode;
    m.directinallight = &sun;
}

// Keeps the order of the rig's showcase list and leaves out the knife, the grenades and the sniper
// rifle, so index 0 here is index 3 in the weapons manager's list.
void buildGunLock(Scene& scene, const PlayerRig& player) {
    SceneObject& lock = scene.createObject("GunLock");
    auto& gunLock = lock.addComponent<game::GunLockManagemnt>();
    for (WeaponBehaviour* w : player.showcase)
        gunLock.weaponObje.emplace_back(w);
}

}  // namespace

void buildGameplayScene(Scene& scene) {
    // The kit calls into the game from here on (the player's damage, head shots, hits).
    game::installKitHooks();

    Light& sun = buildSun(scene);
    SceneObject& controller = scene.createObject("GameManager");
    auto& manager = controller.addComponent<game::GameManager>();
    PlayerRig player = buildPlayer(scene);
    GameplayHud hud = buildGameplayHud(scene, manager, player);
    StoryContent story = buildStory(scene, player, sun);
    wireDirector(*story.director, hud);

    SceneObject& survival = scene.createObject("Survival_Mode");
    survival.setActive(false);
    wireManager(manager, player, hud, *story.levelMode, survival, sun.object());
    buildGunLock(scene, player);
    MusicTrack::addTo(scene, 0.25f);  // under the gunfire

    // The rig, the HUD struct and this context are locals that end with the function, so a mode
    // must copy out the pointers it keeps and not refer back to the structs.
    ModeContext modes{scene, player, hud, manager, sun, *player.camera->getComponent<Camera>()};
    buildSurvival(modes, survival);
    buildOperations(modes);
}

}  // namespace sl::content
