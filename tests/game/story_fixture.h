/*
 * Builds the story scene that the mission tests play: the controller, a mission object with its
 * script for each number, and the director that picks one and runs it. build() stores the mode and
 * mission number, builds the controller, adds the inactive missions, then wires the director and
 * activates it last. The test steps the engine from there. Call build() once per fixture, because
 * the mission list is only appended to.
 */
#pragma once

#include "_Level_Scripts/Level_1.h"
#include "_Level_Scripts/Level_10.h"
#include "_Level_Scripts/Level_2.h"
#include "_Level_Scripts/Level_3.h"
#include "_Level_Scripts/Level_4.h"
#include "_Level_Scripts/Level_5.h"
#include "_Level_Scripts/Level_6.h"
#include "_Level_Scripts/Level_7.h"
#include "_Level_Scripts/Level_8.h"
#include "_Level_Scripts/Level_9.h"
#include "content/modes/story/missions.h"
#include "platform/kit/weapons/weapon_behaviour.h"
#include "tests/game/gameplay_fixture.h"

namespace game::test {

// As many missions as the story has; the fixture builds each one's script.
inline constexpr int kMissions = sl::content::kMissionCount;

// The story content as the scenes arrange it: Level_Mode holds the mission objects (shown
// one at a time) and the director, whose children are the start points.
class StoryFixture : public GameplayFixture {
public:
    // Stores level mode and the mission number (unless 0: left absent), then builds.
    void build(int levelNumber) {
        store().setInt("Level_Mode", 1);
        store().setInt("Human_Selected", 1);
        if (levelNumber != 0) store().setInt("Level_Number", levelNumber);
        GameManager& m = buildManager();
        sl::SceneObject& content = *m.Level_Mode;
        // Missions are added in order, so mission n is missions[n - 1] and also child n - 1 of
        // Level_Mode.
        for (int n = 1; n <= kMissions; ++n)
            missions.push_back(&buildMission(content, n));

        // The director is added after the missions, so that it does not shift their child indexes.
        sl::SceneObject& directorObject = content.createChild("Story");
        for (int n = 1; n <= kMissions; ++n) {
            // Start n lies at x = n * 10, so a test can tell the chosen start from the player's
            // position: mission 3 puts the player at x = 30.
            directorObject.createChild("Start " + std::to_string(n))
                .transform()
                .setPosition({float(n) * 10, 0, 0});
        }
        // The object stays inactive while the component is added and its fields are filled. It is
        // activated at the end of build(), so the director does not start with missing panels or
        // an empty mission list.
        directorObject.setActive(false);
        director = &directorObject.addComponent<Story_Levels>();
        director->Levels = {missions.begin(), missions.end()};
        for (int n = 1; n <= kMissions; ++n)
            director->Level_Objectives.push_back("objective " + std::to_string(n));
        director->Objective_Box = &panel("Objective_Box");
        director->Objective_Box->setActive(false);
        director->objective_text = &panel("Objective").addComponent<sl::Text>();
        director->level = &panel("LevelLabel").addComponent<sl::Text>();
        director->Objective_Complete = &panel("Objective_Complete");
        director->Objective_Complete->setActive(false);
        sl::SceneObject& pick = panel("Pick");
        director->Pick = &pick.addComponent<sl::Button>();
        pick.setActive(false);
        directorObject.setActive(true);
    }

    sl::SceneObject& buildMission(sl::SceneObject& content, int n) {
        sl::SceneObject& o = content.createChild("Mission " + std::to_string(n));
        // Inactive before the script is added, so the script cannot start until its fields are set
        // and the director shows the mission.
        o.setActive(false);
        auto point = [&](const std::string& name, sl::SceneObject& parent) -> sl::SceneObject& {
            sl::SceneObject& p = parent.createChild(name);
            // childCount already includes the new point, so siblings get different places: for
            // mission 5 the first spawn point is at (5, 0, 1) and the fourth at (5, 0, 4).
            p.transform().setPosition({float(n), 0, float(parent.childCount())});
            return p;
        };
        auto children = [&](int count) {
            for (int i = 0; i < count; ++i)
                point("Spawn " + std::to_string(i), o);
        };
        // These points hang outside the mission object, for the scripts that are given their
        // points through fields. The other scripts get spawn points as children of the mission
        // object.
        sl::SceneObject& points = engine.createObject("Points " + std::to_string(n));
        switch (n) {
            case 1:
            case 2: {
                // One reference serves both missions because Level_2 derives from Level_1, so the
                // points are set the same way.
                Level_1& l = n == 1 ? o.addComponent<Level_1>() : o.addComponent<Level_2>();
                l.spawnPoints = {&point("A", points), &point("B", points)};
                break;
            }
            case 3:
                o.addComponent<Level_3>().spawnPoint = &point("A", points);
                break;
            case 4: {
                auto& l = o.addComponent<Level_4>();
                l.spawnPoint = &point("A", points);
                sl::SceneObject& rifle = engine.createObject("Sniper");
                // The script receives the rifle's object, while the fixture keeps its weapon
                // component so that a test can see whether the player has been given it.
                sniper = &rifle.addComponent<sl::WeaponBehaviour>();
                l.sniper = &rifle;
                break;
            }
            case 5:
                // The comma runs left to right, so the spawn children exist before the script is
                // added.
                children(4), o.addComponent<Level_5>().File = &objective("File");
                break;
            case 6:
                children(4), o.addComponent<Level_6>().Tank = &objective("Tank");
                break;
            case 7:
                children(4), o.addComponent<Level_7>();
                break;
            case 8:
                children(4), o.addComponent<Level_8>().Communication_Equip = &objective("Relay");
                break;
            case 9: {
                auto& l = o.addComponent<Level_9>();
                l.spawnPoint = &point("A", points);
                l.spawnpoint1 = &point("B", points);
                l.spawnpoint2 = &point("C", points);
                break;
            }
            case 10:
                children(4), o.addComponent<Level_10>();
                break;
        }
        return o;
    }

    sl::SceneObject& objective(const std::string& name) {
        sl::SceneObject& o = engine.createObject(name);
        // Starts hidden, so a test can see that the mission script is what shows it.
        o.setActive(false);
        return o;
    }

    // Enemies placed since this fixture was made.
    int enemiesPlaced() const { return g_enemiesPlaced - placedAtStart; }
    // g_enemiesPlaced runs on across fixtures, so its value at construction is kept and
    // subtracted: 7 at the start and 9 now means two placed here.
    int placedAtStart = g_enemiesPlaced;

    // These pointers are borrowed from objects the engine holds, so they must not outlive it. They
    // are null or empty until build() has run.
    Story_Levels* director = nullptr;
    std::vector<sl::SceneObject*> missions;
    sl::WeaponBehaviour* sniper = nullptr;
};

}  // namespace game::test
