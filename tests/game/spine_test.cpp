/*
 * Steps a scene built in memory through engine frames and checks how the gameplay controller, the
 * wallet, the enemy bookkeeping and the kit's hooks work together. The store is the state they
 * share: a test seeds keys such as Level_Number or HightScore, builds the controller, usually runs
 * a frame so that it starts up, then acts and reads back counters, labels and shown panels.
 * Seeding comes first where the start-up itself is under test. Tests driven by a table of starting
 * values build a new fixture for each row, so that no counter carries over.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "content/modes/story/missions.h"
#include "platform/kit/hooks.h"
#include "platform/kit/hud/damage_indicator.h"
#include "platform/kit/hud/world_marker.h"
#include "platform/media/animation_player.h"
#include "platform/media/audio_source.h"
#include "platform/media/haptics.h"
#include "platform/media/sound_bank.h"
#include "platform/ui/image.h"
#include "tests/game/gameplay_fixture.h"

namespace game::test {
namespace {

constexpr int kMissions = sl::content::kMissionCount;  // one Level_Mode child each

class Spine : public GameplayFixture, public ::testing::Test {
protected:
    void addLevelChildren() {
        for (int i = 0; i < kMissions; ++i) {
            manager->Level_Mode->createChild("Level " + std::to_string(i + 1)).setActive(false);
        }
    }
    std::vector<bool> levelChildrenShown() {
        std::vector<bool> out;
        for (std::size_t i = 0; i < manager->Level_Mode->childCount(); ++i) {
            out.push_back(manager->Level_Mode->child(i).activeSelf());
        }
        return out;
    }
};

// Two keys drive two different things: Level_Number picks the child that is shown, and
// Level_Number_T0_Show fills the label. The rows give them different values, so that a mix-up of
// the two shows.
TEST_F(Spine, FirstFrameShowsTheStoredModeContent) {
    struct Case {
        int levelMode, survivalMode, levelNumber, toShow;
        bool levelShown, labelShown, survivalShown;
        int child;  // -1: no child shown
        const char* label;
    };
    // Level_Number counts from 1 and children from 0, so 4 shows child 3 while the label still
    // says 2. Numbers past the last mission, 0 and negative ones fall back to child 0. INT32_MIN
    // is there because a plain "number - 1" would overflow on it.
    const Case cases[] = {
        {1, 0, 4, 2, true, true, false, 3, "Level: 2"},
        {0, 1, 4, 2, false, false, true, -1, ""},
        {0, 0, 4, 2, false, false, false, -1, ""},
        {1, 0, kMissions + 1, 1, true, true, false, 0, "Level: 1"},  // right after the last
        {1, 0, 0, 0, true, true, false, 0, "Level: 0"},
        {1, 0, INT32_MIN, 0, true, true, false, 0, "Level: 0"},
    };
    for (const Case& c : cases) {
        GameplayFixture f;
        f.store().setInt("Level_Mode", c.levelMode);
        f.store().setInt("Survival_Mode", c.survivalMode);
        f.store().setInt("Level_Number", c.levelNumber);
        f.store().setInt("Level_Number_T0_Show", c.toShow);
        GameManager& m = f.buildManager();
        // The children must exist before the first frame, which is when the controller picks one.
        // They start inactive, so a child found active was shown by the controller.
        for (int i = 0; i < kMissions; ++i)
            m.Level_Mode->createChild("L").setActive(false);
        f.engine.frame(kFrame);
        SCOPED_TRACE(c.label);
        EXPECT_EQ(m.Level_Mode->activeSelf(), c.levelShown);
        EXPECT_EQ(m.Level_Text->activeSelf(), c.labelShown);
        EXPECT_EQ(m.Survival_Mode->activeSelf(), c.survivalShown);
        // With child at -1 no index matches, so the same loop also proves that all children stay
        // hidden.
        for (int i = 0; i < kMissions; ++i)
            EXPECT_EQ(m.Level_Mode->child(i).activeSelf(), i == c.child);
        EXPECT_EQ(m.Level_Text->child(0).getComponent<sl::Text>()->text, c.label);
    }
}

// The run fails at a health limit above zero. 5.2 passes and 5.0 fails, so the limit is at least
// 5.0 and below 5.2.
TEST_F(Spine, FailsBelowTheThresholdBeforeTheKitsDeath) {
    buildManager();
    store().setInt("Kills", 7);
    // Health is written directly, not through applyDamage, so the controller has to notice it by
    // reading the value during its frame.
    character->hitPoints = 5.2f;
    engine.frame(kFrame);
    EXPECT_FALSE(shown(manager->LevelOver));
    EXPECT_EQ(manager->NPCLeft->text, "Down : 7");
    character->hitPoints = 5.0f;
    engine.frame(kFrame);
    EXPECT_TRUE(shown(manager->LevelOver));
    EXPECT_FALSE(shown(manager->hud));
    // The character still lives at 5 hit points, which shows that the failure panel comes from the
    // controller's own check and not from a death.
    EXPECT_FALSE(character->dead());
    // Re-applied every frame: a completion shown meanwhile is replaced again.
    manager->Game_Complete();
    engine.frame(kFrame);
    EXPECT_TRUE(shown(manager->LevelOver));
    EXPECT_FALSE(shown(manager->LevelComplete));
}

TEST_F(Spine, KitHooksReachTheControllerInOrder) {
    buildManager();
    engine.frame(kFrame);
    // The recorder is not part of the fixture, so entries left from before would spoil the exact
    // comparisons below.
    sl::Haptics::clearRecorded();
    // 10 hit points take two hits of 5: 10 to 5 gives one vibration, 5 to 0 gives a vibration and
    // then the failure. No frame runs between the hits, so the order is that of the hook calls
    // themselves.
    character->hitPoints = 10;
    character->applyDamage(5, nullptr, false);
    EXPECT_EQ(sl::Haptics::recorded(), (std::vector<std::string>{"vibrate"}));
    character->applyDamage(5, nullptr, false);  // 0 left: hurt, then the failure haptic
    EXPECT_EQ(sl::Haptics::recorded(), (std::vector<std::string>{"vibrate", "vibrate", "failure"}));
    character->applyDamage(5, nullptr, false);  // already down: neither
    EXPECT_EQ(sl::Haptics::recorded().size(), 3u);

    sl::SceneObject& head = engine.createObject("Head");
    // The hook takes a plain object, with no enemy behind it. The icon and the counter must change
    // within the call, as no frame follows.
    sl::kitHooks().headShot(head);
    EXPECT_TRUE(shown(manager->HeadShotIcon));
    EXPECT_EQ(store().getInt("HeadShot"), 1);
}

// summaryLine is called on the class, so this test needs neither an engine nor a controller.
TEST(MissionSummary, ReadsTimeKillsHeadShotsAndCoins) {
    struct Case {
        double seconds;
        int kills, heads, coins;
        const char* line;
    };
    // Seconds are cut, not rounded: 65.9 becomes 65, shown as 1:05. Minutes do not roll over into
    // hours, so 3600 reads 60:00. A negative time is held at 0:00, while negative coins keep their
    // own sign in place of the plus.
    const Case cases[] = {
        {0, 0, 0, 0, "TIME 0:00   KILLS 0   HEAD SHOTS 0   COINS +0"},
        {65.9, 2, 1, 100, "TIME 1:05   KILLS 2   HEAD SHOTS 1   COINS +100"},
        {3600, 8, 5, 400, "TIME 60:00   KILLS 8   HEAD SHOTS 5   COINS +400"},
        {-3, 1, 0, -50, "TIME 0:00   KILLS 1   HEAD SHOTS 0   COINS -50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameManager::summaryLine(c.seconds, c.kills, c.heads, c.coins), c.line);
}

TEST_F(Spine, AutoFireToggles) {
    buildManager();
    // The image and both sprites are set before the first toggle, because OnAutoFire swaps the
    // sprite along with the flag.
    manager->autoFireImage = &engine.createObject("AutoFire").addComponent<sl::Image>();
    manager->autoFireOn = sl::makeSprite("on", sl::Color::white());
    manager->AutoFireOff = sl::makeSprite("off", sl::Color::black());
    EXPECT_TRUE(manager->autoFire);
    manager->OnAutoFire();
    EXPECT_FALSE(manager->autoFire);
    EXPECT_EQ(manager->autoFireImage->sprite, manager->AutoFireOff);
    manager->OnAutoFire();
    EXPECT_TRUE(manager->autoFire);
    EXPECT_EQ(manager->autoFireImage->sprite, manager->autoFireOn);
}

TEST_F(Spine, PauseStopsTheClockHalfASecondLaterAndAQuickResumeCancelsIt) {
    buildManager();
    engine.frame(kFrame);
    manager->PausedHere();
    EXPECT_TRUE(shown(manager->GamePause));
    EXPECT_FALSE(shown(manager->GamePlay));
    // 0.45 s lies just before the half second and the next 0.1 s crosses it, so the two checks
    // bracket the moment the clock stops. The panels have already changed by then.
    runFor(0.45);
    EXPECT_EQ(engine.clock().timeScale, 1.0f);
    runFor(0.1);
    EXPECT_EQ(engine.clock().timeScale, 0.0f);
    manager->Resume();
    EXPECT_EQ(engine.clock().timeScale, 1.0f);
    EXPECT_TRUE(shown(manager->hud));

    manager->PausedHere();
    runFor(0.2);
    manager->Resume();  // inside the half second
    // The second pause was 0.2 s old when it was resumed. A stop left pending would fire 0.3 s
    // into this run and leave the time scale at 0.
    runFor(1.0);
    EXPECT_EQ(engine.clock().timeScale, 1.0f);
    EXPECT_TRUE(shown(manager->hud));
}

TEST_F(Spine, RestartFromThePauseReloadsRunning) {
    engine.scenes().add(1, "Gameplay", [](sl::Scene& s) { s.createObject("Fresh"); });
    // The scene is loaded before the controller is built, so that the controller belongs to scene
    // 1 and goes away when Restart loads that scene again.
    engine.loadSceneNow(1);
    buildManager();
    engine.frame(kFrame);
    manager->PausedHere();
    // 0.6 s is past the half second, so Restart is called while the clock stands still.
    runFor(0.6);
    manager->Restart();
    EXPECT_TRUE(shown(manager->LoadingSplash));
    // The load takes some frames after the splash appears. The loop ends as soon as the old
    // controller is gone, and the limit of ten makes a load that hangs on the stopped clock fail
    // below and not loop forever.
    for (int i = 0; i < 10 && engine.find("/GameManager"); ++i)
        engine.frame(kFrame);
    EXPECT_EQ(engine.find("/GameManager"), nullptr);
    // The first load made a "Fresh" too, so this check means something only together with the one
    // above: the old scene is gone and the builder has run again.
    EXPECT_NE(engine.find("/Fresh"), nullptr);
    // The old controller is gone; a new scene's controller would claim the instance.
    EXPECT_FALSE(GameManager::instance);
}

TEST_F(Spine, KillRewardIsSavedAtOnceAndPlaysTheScoreAnimation) {
    store().setInt("HightScore", 100);
    buildManager();
    sl::SceneObject& anim = engine.createObject("ScoreAnim");
    auto& player = anim.addComponent<sl::AnimationPlayer>();
    sl::AnimationClip clip;
    clip.name = "score";
    clip.length = 0.5f;
    player.add(clip);
    player.defaultClip = "score";
    // The controller is handed just the animation player, so the sound source sits on the same
    // object, where it can be found from the player.
    auto& sound = anim.addComponent<sl::AudioSource>();
    sound.clip = sl::SoundBank::get("coin");
    manager->scoreanim = &player;
    engine.frame(kFrame);
    EXPECT_EQ(wallet->scoreText->text, "100");
    for (int i = 0; i < 3; ++i)
        manager->AddScore();
    // Three rewards of 50 on top of 100 make 250. No frame runs after them, so a store that is not
    // dirty shows that the saving happens inside AddScore.
    EXPECT_EQ(store().getInt("HightScore"), 250);
    EXPECT_FALSE(store().dirty());
    EXPECT_TRUE(player.isPlaying());
    EXPECT_TRUE(sound.isPlaying());
}

TEST_F(Spine, CoinsAreNeverLostWithoutAWalletOrAController) {
    store().setInt("HightScore", 40);
    // buildManager is not called in this test, so Pay has no wallet to go through and must add to
    // the stored balance itself: 40 + 50 = 90.
    Score::Pay(50);  // no wallet in this scene
    EXPECT_EQ(store().getInt("HightScore"), 90);
    EXPECT_FALSE(store().dirty());
    // An enemy dying with no gameplay controller still counts and pays.
    sl::SceneObject& e = engine.instantiate(enemyTemplate("Lone"), {}, {});
    // The hit is large enough to kill in one call. The kill then adds its own 50 to the 90 already
    // stored, which makes 140.
    e.getComponent<sl::EnemyDamage>()->applyDamage({.amount = 500, .byPlayer = true});
    EXPECT_EQ(store().getInt("Kills"), 1);
    EXPECT_EQ(store().getInt("HightScore"), 140);
}

// Every counter the game adds to stops at the int32 limits; a wallet never wraps to a debt.
TEST(Counters, StopAtTheInt32Limits) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, std::int32_t>> before;
        std::function<void(GameplayFixture&)> act;
        std::vector<std::pair<const char*, std::int32_t>> after;
    };
    auto killOne = [](GameplayFixture& f) {
        f.engine.instantiate(enemyTemplate("Rifleman"), {}, {});
        f.kill(1);
    };
    // Each row starts at or next to a limit in the direction its action moves. Present_NPCs falls
    // with a kill, so it is tried at INT32_MIN. In the second row a kill's 50 coins on INT32_MAX -
    // 10 would go 40 too far, so the sum stops at INT32_MAX. Without the stop this would be signed
    // overflow, which C++ leaves undefined.
    const Case cases[] = {
        {"a kill at the top of every counter",
         {{"Kills", INT32_MAX}, {"Present_NPCs", INT32_MIN}, {"HightScore", INT32_MAX}},
         killOne,
         {{"Kills", INT32_MAX}, {"Present_NPCs", INT32_MIN}, {"HightScore", INT32_MAX}}},
        {"a kill just below the top of the wallet",
         {{"Kills", 4}, {"HightScore", INT32_MAX - 10}},
         killOne,
         {{"Kills", 5}, {"HightScore", INT32_MAX}}},
        {"a head shot at the top",
         {{"HeadShot", INT32_MAX}},
         [](GameplayFixture& f) { sl::kitHooks().headShot(f.engine.createObject("Head")); },
         {{"HeadShot", INT32_MAX}}},
        {"a reward into a full wallet",
         {{"HightScore", INT32_MAX}},
         [](GameplayFixture& f) { f.wallet->AddScore(1500); },
         {{"HightScore", INT32_MAX}}},
        {"a payment out of the deepest debt",
         {{"HightScore", INT32_MIN}},
         [](GameplayFixture& f) { f.wallet->MinusScore(100); },
         {{"HightScore", INT32_MIN}}},
        {"a reward with no wallet in the scene",
         {{"HightScore", INT32_MAX - 1}},
         [](GameplayFixture& f) {
             f.engine.destroy(f.wallet->object());
             // This frame lets the destruction take effect, so that Pay finds no wallet and takes
             // its other path.
             f.engine.frame(kFrame);
             Score::Pay(50);
         },
         {{"HightScore", INT32_MAX}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayFixture f;
        for (auto [key, value] : c.before)
            f.store().setInt(key, value);
        f.buildManager();
        f.engine.frame(kFrame);
        c.act(f);
        for (auto [key, value] : c.after)
            EXPECT_EQ(f.store().getInt(key), value) << key;
        // The last row has destroyed its wallet, so there is no label to compare. Elsewhere the
        // label must agree with the stored balance, also after a sum was cut at a limit.
        if (Score* wallet = Score::Instance()) {
            EXPECT_EQ(wallet->scoreText->text, std::to_string(f.store().getInt("HightScore")));
        }
    }
}

// A reward paid in the same frame the wallet is created (a kill, the daily reward) comes
// before the wallet's first frame; that frame must not take the stored balance back.
TEST_F(Spine, CoinsPaidBeforeTheWalletsFirstFrameAreKept) {
    store().setInt("HightScore", 1000);
    buildManager();
    Score::Pay(50);
    manager->AddScore();
    engine.frame(kFrame);
    // 1000 plus two rewards of 50. The store, the wallet's field and its label must agree, since a
    // stale field could later be written back over the store.
    EXPECT_EQ(store().getInt("HightScore"), 1100);
    EXPECT_EQ(wallet->score, 1100);
    EXPECT_EQ(wallet->scoreText->text, "1100");
}

TEST_F(Spine, WalletFollowsTheSceneAndCarriesTheBalance) {
    // The builder runs for each load, so each visit gets a new wallet. The balance can pass from
    // one to the next only through the store.
    engine.scenes().add(0, "Shop", [](sl::Scene& s) {
        auto& w = s.createObject("Wallet").addComponent<Score>();
        w.scoreText = &w.object().addComponent<sl::Text>();
    });
    engine.loadSceneNow(0);
    engine.frame(kFrame);
    Score* first = Score::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->scoreText->text, "0");
    first->AddScore(300);
    engine.loadSceneNow(0);
    engine.frame(kFrame);
    Score* second = Score::Instance();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->score, 300);
    EXPECT_EQ(second->scoreText->text, "300");
}

TEST_F(Spine, DeathIsCountedOnceAndTheBodyGoesFiveSecondsLater) {
    buildManager();
    engine.frame(kFrame);
    store().setInt("Present_NPCs", 3);
    auto tmpl = sl::makeTemplate("Enemy", [](sl::SceneObject& root) {
        root.setLayer(13);
        auto& damage = root.addComponent<sl::EnemyDamage>();
        auto& bookkeeping = root.addComponent<DisappearEnemy>();
        // In this template OnDie is reached through the died event alone, so the counts below
        // depend on that event being raised once per death.
        damage.died.add(bookkeeping, [&bookkeeping] { bookkeeping.OnDie(); });
        root.createChild("Marker").addComponent<sl::WorldMarker>();
    });
    sl::SceneObject& enemy = engine.instantiate(tmpl, {}, {});
    // A Ref turns false once its object is destroyed. The plain reference would dangle, so it must
    // not be used after the body goes.
    sl::Ref<sl::SceneObject> body(enemy);
    auto* damage = enemy.getComponent<sl::EnemyDamage>();
    int coins = store().getInt("HightScore");
    // The eight hits land in one frame, 320 damage in all, and the later ones strike an enemy that
    // is already dead. They must add nothing: one kill, Present_NPCs from 3 to 2, and 50 coins.
    for (int pellet = 0; pellet < 8; ++pellet) {  // a shotgun blast
        damage->applyDamage({.amount = 40, .byPlayer = true});
    }
    EXPECT_EQ(store().getInt("Kills"), 1);
    EXPECT_EQ(store().getInt("Present_NPCs"), 2);
    EXPECT_EQ(store().getInt("HightScore"), coins + 50);
    EXPECT_FALSE(enemy.find("Marker")->getComponent<sl::WorldMarker>()->isEnabled());
    // 4.9 s and then 5.1 s after the death bracket the five second mark. The marker, by contrast,
    // was already off before any time passed.
    runFor(4.9);
    EXPECT_TRUE(body);
    runFor(0.2);
    EXPECT_FALSE(body);
}

TEST_F(Spine, PlayerHitsShowARedIndicatorTowardTheEnemy) {
    buildManager();
    sl::SceneObject& hudObject = engine.createObject("Indicators");
    auto& indicator = hudObject.addComponent<sl::DamageIndicator>();
    sl::SceneObject& enemy = engine.instantiate(enemyTemplate("Target"), {5, 0, 0}, {});
    engine.frame(kFrame);
    // The hook is called directly, with no weapon or shot. The indicator must be listed as soon as
    // the call returns.
    sl::kitHooks().playerHitEnemy(enemy);
    ASSERT_EQ(indicator.indicators().size(), 1u);
    EXPECT_EQ(indicator.indicators().front().colour, sl::Color(1, 0, 0, 1));
}

}  // namespace
}  // namespace game::test
