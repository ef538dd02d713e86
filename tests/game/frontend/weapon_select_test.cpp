/*
 * Drives the weapon-selection screen through its handlers, then the gameplay side that picks up
 * the choice, and last the environment lock views. The key-value store ties them together: a test
 * fills it first, the screen reads and writes it, and the gun lock takes the stored weapon from
 * it. ScreenFixture builds the scene without running a frame, so tests advance the engine before
 * they read views that follow later. Results are read back from the store, the active flags of
 * scene objects, the log and the recorded haptics.
 */
#include <string>
#include <vector>

#include "_Scripts/EnvLocking.h"
#include "_Scripts/GunLockManagemnt.h"
#include "_Scripts/Score.h"
#include "_Scripts/WeaponSwitch.h"
#include "platform/kit/weapons/weapon_behaviour.h"
#include "platform/kit/weapons/weapons_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/game/frontend/frontend_fixture.h"

namespace game::test {
namespace {

constexpr int kWeapons = 3;
constexpr int kMissionButtons = 10;

// The weapon-selection screen: three showcase weapons, the stat bars, the price line, the
// buttons and badges, ten locked mission buttons and a wallet.
class ScreenFixture : public FrontendFixture {
public:
    // Builds the screen; fill the store first, as the previous scenes would have.
    WeaponSwitch& build() {
        sl::SceneObject& walletObject = engine.createObject("Wallet");
        wallet = &walletObject.addComponent<Score>();
        wallet->scoreText = &walletObject.addComponent<sl::Text>();

        sl::SceneObject& holder = engine.createObject("WeaponSwitch");
        holder.setActive(false);  // fields first, as the scene sets them
        screen = &holder.addComponent<WeaponSwitch>();
        WeaponSwitch& s = *screen;
        // The guns are left active here, so the screen itself must cut them down to one; until
        // then weaponOnShow() gives -2.
        for (int i = 0; i < kWeapons; ++i) {
            s.weapon.push_back(&engine.createObject("Gun " + std::to_string(i)));
        }
        // Index i belongs to weapon i in this list and the three below: weapon 1 costs 1500 and
        // has damage 0.6, range 0.5 and power 0.4.
        s.prices = {0, 1500, 800};
        s.damagesValues = {0.2f, 0.6f, 0.9f};
        s.rangeValues = {0.3f, 0.5f, 0.7f};
        s.powerValues = {0.1f, 0.4f, 0.8f};
        for (const char* bar : {"Damage", "Range", "Power"}) {
            s.specsSliders.push_back(&engine.createObject(bar).addComponent<sl::Image>());
        }
        s.priceText = &engine.createObject("Price").addComponent<sl::Text>();
        s.buy = &engine.createObject("Buy");
        s.playButton = &engine.createObject("Play");
        s.lockButton = &engine.createObject("Lock");
        s.Unloced = &engine.createObject("Unlocked");
        for (auto* hidden : {&s.NotEnough, &s.Level_Panel, &s.loading_Panel}) {
            *hidden = &engine.createObject("Panel");
            (*hidden)->setActive(false);
        }
        for (int i = 0; i < kMissionButtons; ++i) {
            sl::SceneObject& level = engine.createObject("Mission " + std::to_string(i + 1));
            level.addComponent<sl::Button>().interactable = false;
            // The tests find these children by index, so their order matters: the label is child 0
            // and the lock comes last.
            level.createChild("Label");
            level.createChild("Stars");
            level.createChild("Lock");
            s.Levels.push_back(&level);
        }
        // Wakes the screen with its fields filled. No frame has run when build() returns, so a
        // test can still alter a field before the first one.
        holder.setActive(true);
        return s;
    }

    bool shown(const sl::Ref<sl::SceneObject>& o) const { return o && o->activeSelf(); }
    // Index of the one active gun, -1 for none and -2 for several, so comparing with 2 proves both
    // that gun 2 is on and that the others are off.
    int weaponOnShow() const {
        int on = -1;
        for (int i = 0; i < kWeapons; ++i) {
            if (shown(screen->weapon[static_cast<std::size_t>(i)])) {
                if (on >= 0) return -2;  // more than one
                on = i;
            }
        }
        return on;
    }

    WeaponSwitch* screen = nullptr;
    Score* wallet = nullptr;
};

// Kept apart from ScreenFixture so that table tests can create a plain fixture for each row, while
// TEST_F tests get theirs from the test framework.
class WeaponScreen : public ScreenFixture, public ::testing::Test {};

// With no "currentWeapon" key the screen seeds "currentWeapon0" with 1, which marks weapon 0 as
// owned, and leaves "currentWeapon" itself unset. Owned and unowned weapons then show opposite
// sets of buttons.
TEST_F(WeaponScreen, AFreshInstallOwnsTheFirstWeaponAndSellsTheOthers) {
    struct Case {
        int gun;
        bool owned;
        const char* price;
        float damage, range, power;
    };
    const Case cases[] = {
        {0, true, "Purchased", 0.2f, 0.3f, 0.1f},
        {1, false, "Coins: 1500", 0.6f, 0.5f, 0.4f},
        {2, false, "Coins: 800", 0.9f, 0.7f, 0.8f},
        {0, true, "Purchased", 0.2f, 0.3f, 0.1f},
    };
    build();
    runFor(0.05);
    EXPECT_EQ(store().getInt("currentWeapon0", -1), 1);
    EXPECT_FALSE(store().hasKey("currentWeapon"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gun);
        screen->OnChangeWeapons(c.gun);
        runFor(0.05);
        EXPECT_EQ(screen->current, c.gun);
        EXPECT_EQ(weaponOnShow(), c.gun);
        EXPECT_EQ(screen->priceText->text, c.price);
        EXPECT_EQ(shown(screen->buy), !c.owned);
        EXPECT_EQ(shown(screen->playButton), c.owned);
        EXPECT_EQ(shown(screen->lockButton), !c.owned);
        EXPECT_EQ(shown(screen->Unloced), c.owned);
        EXPECT_FLOAT_EQ(screen->specsSliders[0]->fillAmount, c.damage);
        EXPECT_FLOAT_EQ(screen->specsSliders[1]->fillAmount, c.range);
        EXPECT_FLOAT_EQ(screen->specsSliders[2]->fillAmount, c.power);
    }
    EXPECT_EQ(sl::Haptics::recorded(), std::vector<std::string>(4, "selection"));
    EXPECT_FALSE(sl::Haptics::fallbackVibration());
}

// The stored last choice does not decide what is shown: the screen opens on weapon 0 although the
// store says 2. It also sets the time scale back to 1, without which the earlier pause would carry
// over.
TEST_F(WeaponScreen, TheScreenOpensOnWeaponZeroWithTheClockRunning) {
    store().setInt("currentWeapon", 2);  // the last Play choice
    sl::Time::setTimeScale(0);           // left paused by the gameplay scene
    build();
    engine.frame(kFrame);
    runFor(0.05);
    EXPECT_FLOAT_EQ(engine.clock().timeScale, 1.0f);
    EXPECT_EQ(screen->current, 0);
    EXPECT_EQ(screen->total, kWeapons);
    EXPECT_EQ(weaponOnShow(), 0);
    // "currentWeapon" exists, so nothing is seeded: weapon 0 is for sale.
    EXPECT_FALSE(store().hasKey("currentWeapon0"));
    // Weapon 0 costs 0 but still has to be bought, so ownership follows the stored key and not the
    // price.
    EXPECT_EQ(screen->priceText->text, "Coins: 0");
}

TEST_F(WeaponScreen, TwoQuickTapsEndOnTheSecondWeapon) {
    build();
    runFor(0.05);
    // No frame runs between the two calls, so whatever the first one left pending must neither win
    // later nor leave gun 1 on.
    screen->OnChangeWeapons(1);
    screen->OnChangeWeapons(2);
    runFor(0.05);
    EXPECT_EQ(screen->current, 2);
    EXPECT_EQ(weaponOnShow(), 2);
}

// A balance equal to the price is enough: 1500 coins buy the weapon and leave 0, 2000 leave 500,
// and 1200 are kept with the notice shown. "HightScore" is the store key of the balance.
TEST(WeaponShop, BuysOnlyWhenTheBalanceCoversThePrice) {
    struct Case {
        int coins;
        bool sold;
        int coinsAfter;
    };
    const Case cases[] = {{1200, false, 1200}, {1500, true, 0}, {2000, true, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        ScreenFixture f;
        f.store().setInt("HightScore", c.coins);
        WeaponSwitch& s = f.build();
        f.runFor(0.05);
        s.OnChangeWeapons(1);  // priced 1500
        f.runFor(0.05);
        s.BuyObject();
        s.BuyObject();  // a second press before the views catch up
        EXPECT_EQ(f.wallet->score, c.coinsAfter);
        // Also catches a second sale attempt: 2000 coins leave 500 after the first press, too few
        // for another 1500, so a repeated attempt would put the notice up.
        EXPECT_EQ(f.shown(s.NotEnough), !c.sold);
        EXPECT_EQ(f.store().hasKey("currentWeapon1"), c.sold);
        // The score and the ownership key are settled within the call; the stored balance and the
        // texts are checked after one more frame.
        f.engine.frame(kFrame);
        EXPECT_EQ(f.store().getInt("HightScore"), c.coinsAfter);
        EXPECT_EQ(f.wallet->scoreText->text, std::to_string(c.coinsAfter));
        EXPECT_EQ(s.priceText->text, c.sold ? "Purchased" : "Coins: 1500");
        EXPECT_EQ(f.shown(s.playButton), c.sold);
    }
}

// 700 coins are short of 800 and raise the notice; 100 more make exactly 800, so the next press
// sells, hides the notice and leaves 0.
TEST_F(WeaponScreen, ALaterPurchaseTakesTheNoticeDown) {
    store().setInt("HightScore", 700);
    build();
    runFor(0.05);
    screen->OnChangeWeapons(2);  // priced 800
    screen->BuyObject();
    EXPECT_TRUE(shown(screen->NotEnough));
    wallet->AddScore(100);
    screen->BuyObject();
    EXPECT_FALSE(shown(screen->NotEnough));
    EXPECT_EQ(wallet->score, 0);
    EXPECT_EQ(store().getInt("currentWeapon2"), 1);
}

// Play has two steps in story mode: OnPlay() stores the weapon and opens the mission panel without
// asking for a scene, then SelectLevel() stores the mission, shows the loading panel and requests
// the gameplay scene.
TEST_F(WeaponScreen, PlayInStoryModeOpensTheMissionsWhichThenLoadTheGameplayScene) {
    store().setInt("HightScore", 5000);
    build();
    runFor(0.05);
    screen->OnLevelMode();
    screen->OnChangeWeapons(2);
    screen->BuyObject();
    screen->OnPlay();
    EXPECT_EQ(store().getInt("currentWeapon", -1), 2);
    EXPECT_TRUE(shown(screen->Level_Panel));
    EXPECT_FALSE(shown(screen->loading_Panel));
    EXPECT_EQ(pendingScene(), "");

    screen->SelectLevel(3);
    EXPECT_EQ(store().getInt("Level_Number"), 3);
    EXPECT_TRUE(shown(screen->loading_Panel));
    EXPECT_EQ(pendingScene(), "Gameplay");
}

TEST(WeaponPlay, OutsideStoryModePlayLoadsTheGameplaySceneAtOnce) {
    ScreenFixture f;
    WeaponSwitch& s = f.build();
    f.runFor(0.05);
    s.OnSurvival();
    s.OnChangeWeapons(1);
    s.OnPlay();
    EXPECT_EQ(f.store().getInt("currentWeapon", -1), 1);
    EXPECT_FALSE(f.shown(s.Level_Panel));
    EXPECT_TRUE(f.shown(s.loading_Panel));
    EXPECT_EQ(f.pendingScene(), "Gameplay");
    // Until now the scene is merely pending; it becomes the active one while frames run.
    f.runFor(0.2);
    EXPECT_EQ(f.engine.activeSceneName(), "Gameplay");
}

// A first launch has chosen for the player, so Play never starts a match without content.
TEST(WeaponPlay, AFirstLaunchHasSoldiersAndTheStoryChosen) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, int>> stored;
        int levelMode, survival, human, zombie;
    };
    // A flag counts as a choice when it is 1. Missing keys, two zeros and a 7 lead to story mode
    // and soldiers, while a stored 1 for survival or zombies is kept and its opposite is not
    // turned on.
    const Case cases[] = {
        {"fresh install", {}, 1, 0, 1, 0},
        {"both flags 0", {{"Level_Mode", 0}, {"Survival_Mode", 0}}, 1, 0, 1, 0},
        {"survival and zombies kept", {{"Survival_Mode", 1}, {"Zombie_Selected", 1}}, 0, 1, 0, 1},
        {"a hostile 7 is no choice", {{"Level_Mode", 7}, {"Human_Selected", 7}}, 1, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenFixture f;
        for (const auto& [key, value] : c.stored)
            f.store().setInt(key, value);
        WeaponSwitch& s = f.build();
        f.runFor(0.05);
        EXPECT_EQ(f.store().getInt("Level_Mode"), c.levelMode);
        EXPECT_EQ(f.store().getInt("Survival_Mode"), c.survival);
        EXPECT_EQ(f.store().getInt("Human_Selected"), c.human);
        EXPECT_EQ(f.store().getInt("Zombie_Selected"), c.zombie);
        s.OnPlay();
        EXPECT_EQ(f.shown(s.Level_Panel), c.levelMode == 1);
        EXPECT_EQ(f.pendingScene(), c.levelMode == 1 ? "" : "Gameplay");
    }
}

// Stored mission n opens n + 1 buttons, held between 1 and 10: 3 opens four, 9 opens ten, 250 also
// ten, and -2, which would give -1, still opens the first.
TEST(WeaponMissions, ButtonsAreUnlockedUpToTheStoredMission) {
    struct Case {
        const char* name;
        int levelNumber;  // kMissing: no key
        int unlocked;
    };
    constexpr int kMissing = -1000;
    const Case cases[] = {
        {"missing", kMissing, 1}, {"zero", 0, 1},  {"three", 3, 4},
        {"negative", -2, 1},      {"last", 9, 10}, {"past the last", 10, 10},
        {"far past", 250, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenFixture f;
        if (c.levelNumber != kMissing) f.store().setInt("Level_Number", c.levelNumber);
        WeaponSwitch& s = f.build();
        f.engine.frame(kFrame);
        for (int i = 0; i < kMissionButtons; ++i) {
            sl::SceneObject& level = *s.Levels[static_cast<std::size_t>(i)];
            // For a stored 3, buttons 0 to 3 are open and 4 to 9 locked. The button state and the
            // lock icon sit on different objects, so both are checked.
            const bool open = i < c.unlocked;
            EXPECT_EQ(level.getComponent<sl::Button>()->interactable, open) << i;
            EXPECT_EQ(level.child(WeaponSwitch::kLevelLockChild).activeSelf(), !open) << i;
            EXPECT_TRUE(level.child(0).activeSelf()) << i;
        }
        EXPECT_EQ(f.engine.errorCount(), 0u);
    }
}

// Mode and enemy are each a pair of flags of which one is 1. A handler has to write both, or the
// earlier choice would remain set beside the new one.
TEST_F(WeaponScreen, ModeAndEnemyChoicesWriteBothFlags) {
    struct Case {
        const char* name;
        void (WeaponSwitch::*handler)();
        const char* setKey;
        const char* clearedKey;
    };
    const Case cases[] = {
        {"survival", &WeaponSwitch::OnSurvival, "Survival_Mode", "Level_Mode"},
        {"story", &WeaponSwitch::OnLevelMode, "Level_Mode", "Survival_Mode"},
        {"zombies", &WeaponSwitch::Zombie_Select, "Zombie_Selected", "Human_Selected"},
        {"soldiers", &WeaponSwitch::Human_Select, "Human_Selected", "Zombie_Selected"},
    };
    build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from the reverse of the expected values, so a handler that skips one of the
        // writes fails.
        store().setInt(c.setKey, 0);
        store().setInt(c.clearedKey, 1);
        sl::Haptics::clearRecorded();
        (screen->*c.handler)();
        EXPECT_EQ(store().getInt(c.setKey), 1);
        EXPECT_EQ(store().getInt(c.clearedKey), 0);
        EXPECT_EQ(sl::Haptics::recorded(), std::vector<std::string>{"selection"});
    }
    sl::Haptics::clearRecorded();
    screen->OnAddCoins();
    EXPECT_TRUE(sl::Haptics::recorded().empty());
}

// The https address is opened; the file and javascript ones never reach opened(). Feedback belongs
// to the tap itself, so three calls record three entries although two open nothing.
TEST_F(WeaponScreen, OtherGamesOpensOnlyWebAddresses) {
    build();
    screen->OtherGames("https://play.example.com/store/apps/details?id=com.example.other");
    screen->OtherGames("file:///etc/passwd");
    screen->OtherGames("javascript:alert(1)");
    EXPECT_EQ(sl::Web::opened(),
              std::vector<std::string>{
                  "https://play.example.com/store/apps/details?id=com.example.other"});
    EXPECT_EQ(sl::Haptics::recorded().size(), 3u);
}

// A refused index leaves the current weapon and its view as they were. The refusal is logged as an
// error but does not raise the engine's error count.
TEST_F(WeaponScreen, AnIndexOutsideTheShowcaseIsRefusedAndTheScreenGoesOn) {
    build();
    runFor(0.05);
    screen->OnChangeWeapons(1);
    runFor(0.05);
    // kWeapons is 3, the first index past the end and the one named in the expected log line; -1
    // and 1000 cover the other side and a far value.
    for (int bad : {kWeapons, -1, 1000})
        screen->OnChangeWeapons(bad);
    runFor(0.05);
    EXPECT_EQ(screen->current, 1);
    EXPECT_EQ(weaponOnShow(), 1);
    EXPECT_TRUE(sl::Log::contains("no weapon 3 in the showcase", sl::LogLevel::Error));
    EXPECT_EQ(engine.errorCount(), 0u);
}

// 5000 coins exceed each listed price, so the refusal must come from the missing entry and not
// from the balance.
TEST_F(WeaponScreen, AWeaponWithoutAPriceIsReportedAndNeverSold) {
    store().setInt("HightScore", 5000);
    build();
    screen->prices.pop_back();  // the scene forgot weapon 2's price
    runFor(0.05);
    screen->OnChangeWeapons(2);
    runFor(0.05);
    screen->BuyObject();
    runFor(0.05);
    EXPECT_FALSE(store().hasKey("currentWeapon2"));
    EXPECT_EQ(wallet->score, 5000);
    EXPECT_TRUE(sl::Log::contains("no entry prices[2]", sl::LogLevel::Error));
    EXPECT_TRUE(shown(screen->buy));  // the rest of the view still follows the weapon
    EXPECT_FLOAT_EQ(screen->specsSliders[0]->fillAmount, 0.9f);
    EXPECT_EQ(engine.errorCount(), 0u);
}

// --- the chosen weapon in the gameplay scene -------------------------------------------------

TEST(GunLock, HandsTheStoredWeaponToTheWeaponsManager) {
    constexpr int kSlots = 7;  // knife, grenades, sniper rifle, four showcase weapons
    constexpr int kMissing = -1000;
    struct Case {
        const char* name;
        int stored;  // kMissing: no key
        int weapon;
        bool warns;
    };
    // Indices 0 to 3 are valid. Another stored value falls back to weapon 0 with a warning, while
    // a missing key falls back to 0 silently.
    const Case cases[] = {
        {"third", 2, 2, false},        {"last", 3, 3, false},     {"missing", kMissing, 0, false},
        {"past the last", 4, 0, true}, {"negative", -1, 0, true}, {"far off", 99, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrontendFixture f;
        if (c.stored != kMissing) f.store().setInt("currentWeapon", c.stored);
        sl::SceneObject& rack = f.engine.createObject("Weapons");
        auto& manager = rack.addComponent<sl::WeaponsManager>();
        for (int i = 0; i < kSlots; ++i) {
            auto& w =
                rack.createChild("Slot " + std::to_string(i)).addComponent<sl::WeaponBehaviour>();
            w.haveWeapon = true;  // as authored: the lock decides
            manager.weapons.push_back(&w);
        }
        sl::SceneObject& holder = f.engine.createObject("GunLock");
        holder.setActive(false);
        auto& lock = holder.addComponent<GunLockManagemnt>();
        // The showcase weapons fill slots 3 to 6 in order, so showcase index 2 is slot 5 of the
        // manager; the checks below add 3 for this reason.
        for (int i = 3; i < kSlots; ++i)
            lock.weaponObje.push_back(manager.weapons[i]);
        holder.setActive(true);

        // The test never set this field: the lock found the manager on its own while the holder
        // was activated, before any frame.
        EXPECT_EQ(lock.firstWeapon.get(), &manager);
        EXPECT_EQ(lock.currentWeapon, c.weapon);
        EXPECT_EQ(manager.firstWeapon, c.weapon + 3);
        // Each slot was authored as owned, so the lock must clear three flags as well as keep the
        // chosen one.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(lock.weaponObje[i]->haveWeapon, i == c.weapon) << i;
        EXPECT_EQ(sl::Log::contains("outside the showcase", sl::LogLevel::Warning), c.warns);
        f.engine.frame(kFrame);
        EXPECT_EQ(manager.currentSlot(), c.weapon + 3);
    }
}

// The flags do not depend on the manager: with none in the scene the lock logs an error, yet
// weapon 1 ends up owned and weapon 0 does not.
TEST_F(FrontendScene, GunLockWithoutAWeaponsManagerIsReportedAndStillSetsTheFlags) {
    store().setInt("currentWeapon", 1);
    sl::SceneObject& holder = engine.createObject("GunLock");
    holder.setActive(false);
    auto& lock = holder.addComponent<GunLockManagemnt>();
    for (int i = 0; i < 2; ++i) {
        lock.weaponObje.push_back(
            &engine.createObject("Gun " + std::to_string(i)).addComponent<sl::WeaponBehaviour>());
    }
    holder.setActive(true);
    engine.frame(kFrame);
    EXPECT_TRUE(sl::Log::contains("no weapons manager", sl::LogLevel::Error));
    EXPECT_FALSE(lock.weaponObje[0]->haveWeapon);
    EXPECT_TRUE(lock.weaponObje[1]->haveWeapon);
    EXPECT_EQ(engine.errorCount(), 0u);
}

// --- environments ----------------------------------------------------------------------------

TEST_F(FrontendScene, EnvironmentsShowUnlockedOnlyForAFlagOfOne) {
    auto& env = engine.createObject("Environments").addComponent<EnvLocking>();
    env.setStringValue1 = "JungleOpen";
    env.setStringValue2 = "MountOpen";
    env.JungleLocked = &engine.createObject("JungleLocked");
    env.JungleUnlocked = &engine.createObject("JungleUnlocked");
    env.MountLocked = &engine.createObject("MountLocked");
    env.MountUnlocked = &engine.createObject("MountUnlocked");
    struct Case {
        int jungle, mount;
    };
    // One component goes through all the rows, so the flags must be read anew as frames run. A
    // stored 2 counts as locked: unlocked means exactly 1.
    for (Case c : {Case{1, 0}, Case{0, 1}, Case{2, 1}, Case{1, 1}}) {
        SCOPED_TRACE(std::to_string(c.jungle) + "/" + std::to_string(c.mount));
        store().setInt("JungleOpen", c.jungle);
        store().setInt("MountOpen", c.mount);
        engine.frame(kFrame);
        EXPECT_EQ(env.JungleUnlocked->activeSelf(), c.jungle == 1);
        EXPECT_EQ(env.JungleLocked->activeSelf(), c.jungle != 1);
        EXPECT_EQ(env.MountUnlocked->activeSelf(), c.mount == 1);
        EXPECT_EQ(env.MountLocked->activeSelf(), c.mount != 1);
    }
}

}  // namespace
}  // namespace game::test
