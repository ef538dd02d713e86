/*
 * Runs the weapon screen around one index, current: OnChangeWeapons sets it, and frameTick redraws
 * the stat bars, price and ownership buttons from it. Ownership and the chosen mode live in the
 * store, so handlers write there and the views catch up on the next tick. firstFrame fills in
 * missing choices and unlocks mission buttons. OnPlay stores the weapon, then opens a panel or
 * loads the gameplay scene; SelectLevel loads it from the mission panel.
 */
#include "_Scripts/WeaponSwitch.h"

#include <algorithm>

#include "_Scripts/RoutineNames.h"
#include "_Scripts/MissionProgress.h"
#include "_Scripts/Score.h"
#include "_Scripts/StoreKeys.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/media/haptics.h"
#include "platform/media/web.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"

namespace game {
namespace {

void show(const sl::Ref<sl::SceneObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

}  // namespace

bool WeaponSwitch::inShowcase(int weaponIndex) const {
    return weaponIndex >= 0 && weaponIndex < static_cast<int>(weapon.size());
}

// Looks up the entry for the weapon on show, or returns nullptr when the array is too short. It
// runs from the frame tick, so a gap is logged once per array and index, with reported_
// remembering those already named.
template <class T>
const T* WeaponSwitch::entryFor(const std::vector<T>& values, const char* arrayName) {
    if (current >= 0 && current < static_cast<int>(values.size())) {
        return &values[static_cast<std::size_t>(current)];
    }
    const std::string what = std::string(arrayName) + "[" + std::to_string(current) + "]";
    if (reported_.insert(what).second) {
        sl::Log::error("WeaponSwitch on " + object().path() + ": no entry " + what +
                       " for the weapon on show");
    }
    return nullptr;
}

void WeaponSwitch::firstFrame() {
    current = 0;
    // The gameplay scene may have been left while paused.
    sl::Time::setTimeScale(1);
    total = static_cast<std::int32_t>(weapon.size());
    startRoutine(Switch(current), routines::Switch);
    sl::Store& store = sl::Store::current();
    // OnPlay is what writes "currentWeapon", so until a first Play the starting weapon 0 is
    // granted here; granting it again changes nothing.
    if (!store.hasKey(keys::currentWeapon)) store.setInt(keys::ownedWeapon(0), 1);
    chooseDefaults();
    unlockLevels();
}

void WeaponSwitch::chooseDefaults() {
    // A first launch shows a choice made, so Play always leads somewhere: soldiers, the story.
    sl::Store& store = sl::Store::current();
    // Only a store where neither mode is chosen gets the default; an earlier choice of survival
    // stays.
    if (store.getInt(keys::Level_Mode) != 1 && store.getInt(keys::Survival_Mode) != 1) {
        store.setInt(keys::Level_Mode, 1);
        store.setInt(keys::Survival_Mode, 0);
    }
    if (store.getInt(keys::Zombie_Selected) != 1 && store.getInt(keys::Human_Selected) != 1) {
        store.setInt(keys::Zombie_Selected, 0);
        store.setInt(keys::Human_Selected, 1);
    }
}

void WeaponSwitch::unlockLevels() {
    // Buttons 0 up to the furthest mission reached; a number below 0 still leaves the first
    // mission open, and one past the last button opens them all. A save from before the kept
    // frontier keeps what its "Level_Number" had opened.
    const int reached = progress::missionReached();
    // Stores the frontier before a replay can lower "Level_Number", which may be the only record
    // of it in an older save.
    progress::reachMission(reached);
    // Reaching mission 3 opens four buttons, 0 to 3; with ten buttons, a reached value of 11 gives
    // min(12, 10) = 10. missionReached never returns less than 0, so the cast cannot wrap.
    const std::size_t count = std::min(static_cast<std::size_t>(reached) + 1, Levels.size());
    for (std::size_t i = 0; i < count; ++i) {
        sl::SceneObject* level = Levels[i].get();
        if (!level) continue;
        if (auto* button = level->getComponent<sl::Button>()) button->interactable = true;
        if (level->childCount() > kLevelLockChild) {
            level->child(kLevelLockChild).setActive(false);
        } else {
            sl::Log::error("WeaponSwitch: mission button " + level->path() +
                           " has no lock mark child");
        }
    }
}

sl::Routine WeaponSwitch::Switch(int index) {
    // The index is a parameter because current may change during the wait. Bars and price follow
    // current at once, while the model changes only after this delay.
    co_await sl::wait(kSwitchDelay);
    const std::size_t shown = std::min(static_cast<std::size_t>(std::max(total, 0)), weapon.size());
    for (std::size_t i = 0; i < shown; ++i) {
        show(weapon[i], static_cast<int>(i) == index);
    }
}

void WeaponSwitch::frameTick() {
    fillBars();
    showOwnership();
}

void WeaponSwitch::fillBars() {
    const std::vector<float>* stats[] = {&damagesValues, &rangeValues, &powerValues};
    const char* names[] = {"damagesValues", "rangeValues", "powerValues"};
    // Sliders pair with the arrays by position: 0 damage, 1 range, 2 power. Further sliders are
    // left alone, and a bar without a value keeps its last fill.
    const std::size_t bars = std::min(specsSliders.size(), std::size(stats));
    for (std::size_t i = 0; i < bars; ++i) {
        if (!specsSliders[i]) continue;
        if (const float* fill = entryFor(*stats[i], names[i])) specsSliders[i]->fillAmount = *fill;
    }
}

void WeaponSwitch::showOwnership() {
    // The key's existence is what counts, not its value: a stored 0 would still mean owned.
    const bool owned = sl::Store::current().hasKey(keys::ownedWeapon(current));
    show(buy, !owned);
    show(playButton, owned);
    show(lockButton, !owned);
    show(Unloced, owned);
    if (!priceText) return;
    if (owned) {
        priceText->text = "Purchased";
    } else if (const std::int32_t* price = entryFor(prices, "prices")) {
        priceText->text = "Coins: " + std::to_string(*price);
    }
}

void WeaponSwitch::Selection_Vibrate() {
    sl::Haptics::setFallbackVibration(false);
    sl::Haptics::selection();
}

void WeaponSwitch::OnChangeWeapons(int gunIndex) {
    // Refused before current changes, so a bad index from a button cannot reach the price and
    // ownership lookups.
    if (!inShowcase(gunIndex)) {
        sl::Log::error("WeaponSwitch: there is no weapon " + std::to_string(gunIndex) +
                       " in the showcase of " + std::to_string(weapon.size()));
        return;
    }
    current = gunIndex;
    startRoutine(Switch(gunIndex), routines::Switch);
    Selection_Vibrate();
}

void WeaponSwitch::BuyObject() {
    Selection_Vibrate();
    sl::Store& store = sl::Store::current();
    const std::string key = keys::ownedWeapon(current);
    // A second press before the views catch up must not charge for the same weapon again.
    if (store.hasKey(key)) return;
    const std::int32_t* price = entryFor(prices, "prices");
    if (!price) return;  // a weapon without a price is never sold
    Score* wallet = Score::Instance();
    if (!wallet) {
        sl::Log::error("WeaponSwitch: no coin wallet in the scene; nothing was bought");
        return;
    }
    // An exact balance is enough: 500 coins buy a weapon priced at 500 and leave 0.
    if (wallet->score < *price) {
        show(NotEnough, true);
        return;
    }
    show(NotEnough, false);
    store.setInt(key, 1);
    // The wallet's own frame tick shows and stores the new balance.
    wallet->score = Score::saturated(std::int64_t{wallet->score} - *price);
}

void WeaponSwitch::OnPlay() {
    Selection_Vibrate();
    sl::Store& store = sl::Store::current();
    store.setInt(keys::currentWeapon, current);
    // The story mode is tested first and wins over the others. The operations panel opens only
    // when survival is off and the scene has that panel; otherwise Play goes straight to the
    // gameplay scene.
    if (store.getInt(keys::Level_Mode) == 1) {
        show(Level_Panel, true);
        return;
    }
    if (store.getInt(keys::Operations_Mode) == 1 && store.getInt(keys::Survival_Mode) != 1 &&
        Operations_Panel) {
        show(Operations_Panel, true);
        return;
    }
    loadGameplay();
}

void WeaponSwitch::SelectLevel(int index) {
    Selection_Vibrate();
    // Replaying an earlier mission lowers only this number. With 6 kept as the frontier and 2
    // chosen here, the next visit takes the higher, 6, and opens buttons 0 to 6.
    sl::Store::current().setInt(keys::Level_Number, index);
    loadGameplay();
}

void WeaponSwitch::loadGameplay() {
    show(loading_Panel, true);
    engine().loadScene(kGameplayScene);
}

void WeaponSwitch::OnSurvival() {
    Selection_Vibrate();
    sl::Store& store = sl::Store::current();
    // The two flags are written as a pair so that just one is 1. "Operations_Mode" is left as it
    // is, since a survival flag of 1 already keeps OnPlay from the operations panel.
    store.setInt(keys::Survival_Mode, 1);
    store.setInt(keys::Level_Mode, 0);
}

void WeaponSwitch::OnLevelMode() {
    Selection_Vibrate();
    sl::Store& store = sl::Store::current();
    store.setInt(keys::Level_Mode, 1);
    store.setInt(keys::Survival_Mode, 0);
}

void WeaponSwitch::Zombie_Select() {
    Selection_Vibrate();
    sl::Store& store = sl::Store::current();
    // Also a pair: chooseDefaults looks for a 1 in either flag and then keeps the player's choice
    // on the next visit.
    store.setInt(keys::Zombie_Selected, 1);
    store.setInt(keys::Human_Selected, 0);
}

void WeaponSwitch::Human_Select() {
    Selection_Vibrate();
    sl::Store& store = sl::Store::current();
    store.setInt(keys::Zombie_Selected, 0);
    store.setInt(keys::Human_Selected, 1);
}

void WeaponSwitch::OnAddCoins() {}

void WeaponSwitch::OtherGames(std::string _gameurl) {
    Selection_Vibrate();
    // Opens the address as the caller gives it, without the settings lookup that Menu::address
    // makes.
    sl::Web::openUrl(_gameurl);
}

void WeaponSwitch::Quit() {
    sl::Application::quit();
}

}  // namespace game
