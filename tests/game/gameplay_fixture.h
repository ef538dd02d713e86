/*
 * Builds a gameplay scene in code and gives tests the handles to drive it. A test fills the store
 * with the mode keys, calls buildManager(), runs frames and kills enemies. buildManager() creates
 * the player and the wallet before the GameManager and wakes the manager last, with its fields
 * filled. Enemies come from templates whose death event reaches DisappearEnemy, so kill() drives
 * that bookkeeping too. The handles stay null until buildManager() has run.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "_Level_Scripts/Story_Levels.h"
#include "_Scripts/DisappearEnemy.h"
#include "_Scripts/GameManager.h"
#include "_Scripts/KitHooks.h"
#include "_Scripts/Score.h"
#include "platform/core/engine.h"
#include "platform/kit/enemies/enemy_damage.h"
#include "platform/kit/player/player_character.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "tests/support/frames.h"

namespace game::test {

using sl::test::kFrame;

// Enemies placed from the fixture's templates since the process started.
inline int g_enemiesPlaced = 0;

// An enemy as the gameplay needs it: damage with its death event bound to the bookkeeping.
inline sl::TemplateRef enemyTemplate(const std::string& name) {
    return sl::makeTemplate(name, [](sl::SceneObject& root) {
        // Counts each enemy as its object is filled in. Nothing here sets the counter back, so a
        // test has to compare with the value it read at its start.
        ++g_enemiesPlaced;
        root.setLayer(13);
        auto& damage = root.addComponent<sl::EnemyDamage>();
        auto& bookkeeping = root.addComponent<DisappearEnemy>();
        // Without this binding an enemy would be dead while DisappearEnemy never heard of it. Both
        // components sit on the same object, so the captured reference does not point outside the
        // enemy.
        damage.died.add(bookkeeping, [&bookkeeping] { bookkeeping.OnDie(); });
    });
}

// The gameplay controller with its panels, a wallet and a player; the story content under
// Level_Mode is added by the tests that need it.
class GameplayFixture {
public:
    // The engine member is constructed before this body runs, so the hooks are installed with an
    // engine already in place.
    GameplayFixture() { installKitHooks(); }

    sl::Store& store() { return sl::Store::current(); }

    sl::SceneObject& panel(const std::string& name) {
        sl::SceneObject& o = engine.createObject(name);
        return o;
    }

    // Builds the controller. Call after filling the store with the mode keys.
    GameManager& buildManager() {
        sl::SceneObject& player = engine.createObject("Player");
        player.setTag("Player");
        character = &player.addComponent<sl::PlayerCharacter>();
        sl::SceneObject& walletObject = engine.createObject("Wallet");
        wallet = &walletObject.addComponent<Score>();
        wallet->scoreText = &walletObject.addComponent<sl::Text>();

        sl::SceneObject& holder = engine.createObject("GameManager");
        holder.setActive(false);  // fields first, then created()
        manager = &holder.addComponent<GameManager>();
        GameManager& m = *manager;
        m.FPS_Player = &player;
        m.PlayerHealth = character;
        m.HumanNPC = {enemyTemplate("Rifleman"), enemyTemplate("Gunner")};
        m.ZombiesNPC = {enemyTemplate("Walker")};
        // The first element names std::pair and the others convert to its type, so each field
        // listed here must have the same type as GamePlay.
        for (auto [field, name] : {std::pair{&m.GamePlay, "GamePlay"},
                                   {&m.gameplay_Canvas, "gameplay_Canvas"},
                                   {&m.hud, "hud"},
                                   {&m.GamePause, "GamePause"},
                                   {&m.LevelOver, "LevelOver"},
                                   {&m.LevelComplete, "LevelComplete"},
                                   {&m.LoadingSplash, "LoadingSplash"},
                                   {&m.HeadShotIcon, "HeadShotIcon"},
                                   {&m.Survival_Mode, "Survival_Mode"}}) {
            *field = &panel(name);
        }
        for (auto* hidden : {&m.GamePause, &m.LevelOver, &m.LevelComplete, &m.LoadingSplash,
                             &m.HeadShotIcon, &m.Survival_Mode}) {
            (*hidden)->setActive(false);
        }
        sl::SceneObject& label = panel("Level_Text");
        label.setActive(false);
        label.createChild("Label").addComponent<sl::Text>();
        m.Level_Text = &label;
        m.NPCLeft = &panel("NPCLeft").addComponent<sl::Text>();
        sl::SceneObject& levelMode = panel("Level_Mode");
        levelMode.setActive(false);
        m.Level_Mode = &levelMode;
        holder.setActive(true);
        return m;
    }

    bool shown(const sl::Ref<sl::SceneObject>& o) const { return o && o->activeSelf(); }

    void runFor(double seconds) { sl::test::runFor(engine, seconds); }

    std::vector<sl::EnemyDamage*> livingEnemies() {
        std::vector<sl::EnemyDamage*> out;
        // A dead enemy may still be in the scene, so it is filtered out. The result holds plain
        // pointers; take a new list after running frames.
        for (auto* e : engine.findComponents<sl::EnemyDamage>()) {
            if (!e->dead()) out.push_back(e);
        }
        return out;
    }
    // Kills `count` living enemies within one frame.
    void kill(int count = 1) {
        // The list is taken once, before the first hit, so it does not shift while enemies die. If
        // it is too short, the assertion leaves kill() but the calling test goes on.
        auto living = livingEnemies();
        ASSERT_GE(static_cast<int>(living.size()), count) << "not enough enemies to kill";
        for (int i = 0; i < count; ++i) {
            living[static_cast<std::size_t>(i)]->applyDamage({.amount = 1000, .byPlayer = true});
        }
    }

    sl::Engine engine;
    GameManager* manager = nullptr;
    sl::PlayerCharacter* character = nullptr;
    Score* wallet = nullptr;
};

}  // namespace game::test
