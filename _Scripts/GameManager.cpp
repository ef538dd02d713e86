/*
 * Directs a mission's screens: it sets up the mode content from stored flags, checks the player's
 * health each frame and switches between the HUD, pause, failure and completion views. firstFrame
 * records the starting time and coins, which the completion summary later subtracts. Pausing is a
 * named routine that stops the clock after a delay, and Resume cancels it by that name. Kills pay
 * through AddScore, and completing the mission opens one chance to be paid for them again.
 */
#include "_Scripts/GameManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "_Scripts/RoutineNames.h"
#include "_Scripts/Score.h"
#include "_Scripts/StoreKeys.h"
#include "platform/core/log.h"
#include "platform/kit/weapons/weapons_manager.h"
#include "platform/media/audio_source.h"
#include "platform/media/haptics.h"
#include "platform/store/store.h"

namespace game {
namespace {

// Unassigned references are skipped, so a scene may leave out screens it does not use.
void show(const sl::Ref<sl::SceneObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

}  // namespace

sl::Ref<GameManager> GameManager::instance;

GameManager::GameManager() {
    registerRoutine(routines::Pause, [this] { return pauseRoutine(); });
}

void GameManager::created() {
    if (!PlayerHealth) sl::Log::warning("Assign enemy player script to game manager");
    sl::claimInstance(instance, this);
    // Restart and Next load a scene without touching the time scale, so a mission reloaded from
    // the pause screen depends on this to run again.
    sl::Time::setTimeScale(1);
}

void GameManager::firstFrame() {
    sl::Time::setTimeScale(1);
    // Both baselines must be taken before play earns anything, since writeSummary reports time and
    // coins as differences from them.
    startTime_ = engine().clock().time;
    startCoins_ = sl::Store::current().getInt(keys::HightScore);
    showModeContent();
    applyAutoFire();
    for (sl::AudioSource* source : engine().findComponents<sl::AudioSource>()) {
        source->mute = false;
    }
}

void GameManager::showModeContent() {
    sl::Store& store = sl::Store::current();
    if (store.getInt(keys::Level_Mode) == 1) {
        show(Level_Mode, true);
        show(Level_Text, true);
        if (Level_Text && Level_Text->childCount() > 0) {
            if (auto* label = Level_Text->child(0).getComponent<sl::Text>()) {
                label->text = "Level: " + std::to_string(store.getInt(keys::Level_Number_T0_Show));
            }
        }
        if (Level_Mode && Level_Mode->childCount() > 0) {
            // Right after mission 10 the stored number is 11 and no child has that index: show
            // the first, the mission the director is about to play.
            // In 64 bits: a stored INT32_MIN has no int32 one below it.
            std::int64_t index = std::int64_t{store.getInt(keys::Level_Number)} - 1;
            if (index < 0 || index >= static_cast<std::int64_t>(Level_Mode->childCount()))
                index = 0;
            Level_Mode->child(static_cast<std::size_t>(index)).setActive(true);
        }
    }
    // Checked after level mode, so with both flags set both contents show but the level label ends
    // up hidden.
    if (store.getInt(keys::Survival_Mode) == 1) {
        show(Survival_Mode, true);
        show(Level_Text, false);
    }
}

void GameManager::frameTick() {
    health = PlayerHealth->hitPoints;
    // This fires on every frame below the limit; Game_Fail only sets visibility, so repeating it
    // gives the same screens.
    if (health < kFailHealth) Game_Fail();
    if (NPCLeft)
        NPCLeft->text = "Down : " + std::to_string(sl::Store::current().getInt(keys::Kills));
}

void GameManager::showHud(bool shown) {
    show(GamePlay, shown);
    show(gameplay_Canvas, shown);
    show(hud, shown);
}

void GameManager::Game_Fail() {
    showHud(false);
    show(GamePause, false);
    show(LevelOver, true);
    show(LevelComplete, false);
}

void GameManager::Game_Complete() {
    show(FPS_Player, false);
    showHud(false);
    show(GamePause, false);
    show(LevelOver, false);
    show(LevelComplete, true);
    // Opens the single extra payment that OnDoubleReward closes again.
    doubleRewardOpen_ = true;
    if (doubleRewardButton) doubleRewardButton->interactable = true;
    writeSummary();
    sl::Log::info("level complete");
}

void GameManager::PausedHere() {
    showHud(false);
    show(GamePause, true);
    startRoutine(routines::Pause);
}

sl::Routine GameManager::pauseRoutine() {
    // The game keeps running behind the pause screen until this delay ends.
    co_await sl::wait(kPauseDelay);
    sl::Time::setTimeScale(0);
}

void GameManager::Resume() {
    // A resume inside the pause delay ends the waiting pause, so the clock never stops
    // behind a running HUD.
    stopRoutine(routines::Pause);
    showHud(true);
    show(GamePause, false);
    sl::Time::setTimeScale(1);
    Selection_Vibrate();
}

void GameManager::Restart() {
    Selection_Vibrate();
    show(LoadingSplash, true);
    engine().loadScene(engine().activeSceneName());
}

void GameManager::Next() {
    Selection_Vibrate();
    engine().loadScene(engine().activeSceneName());
}

void GameManager::OnGun() {
    Selection_Vibrate();
    show(LoadingSplash, true);
    engine().loadScene(0);
}

void GameManager::OnAutoFire() {
    Selection_Vibrate();
    autoFire = !autoFire;
    if (autoFireImage) autoFireImage->sprite = autoFire ? autoFireOn : AutoFireOff;
    applyAutoFire();
}

void GameManager::applyAutoFire() {
    sl::WeaponsManager* weapons =
        FPS_PlayerWeapon ? FPS_PlayerWeapon->getComponent<sl::WeaponsManager>() : nullptr;
    // Falls back to a manager found in the scene when the player's weapon object is unassigned or
    // carries none.
    if (!weapons) weapons = engine().findComponent<sl::WeaponsManager>(true);
    if (weapons) weapons->autoFire = autoFire;
}

void GameManager::OnDoubleReward() {
    show(LevelComplete, true);
    if (!doubleRewardOpen_) return;
    // Closed before paying, so a second press shows the panel again but pays nothing.
    doubleRewardOpen_ = false;
    // This mission's kills pay their reward once more.
    const std::int64_t kills = std::max(sl::Store::current().getInt(keys::Kills), 0);
    // The product is formed in 64 bits and capped, so the later cast to int cannot overflow.
    const std::int64_t coins =
        std::min<std::int64_t>(kills * kKillReward, std::numeric_limits<std::int32_t>::max());
    if (coins > 0) Score::Pay(static_cast<int>(coins));
    if (doubleRewardButton) doubleRewardButton->interactable = false;
    // Written again so the coin figure is read from the store after the payment.
    writeSummary();
}

std::string GameManager::summaryLine(double seconds, int kills, int headShots, int coins) {
    // Fractions are dropped and negative times count as 0: 125.9 s becomes 125, shown as "2:05".
    // Minutes have no upper limit, so an hour reads "60:00".
    const long long whole = static_cast<long long>(std::max(seconds, 0.0));
    const std::string secs = std::to_string(whole % 60);
    return "TIME " + std::to_string(whole / 60) + ":" + (secs.size() < 2 ? "0" : "") + secs +
           "   KILLS " + std::to_string(kills) + "   HEAD SHOTS " + std::to_string(headShots) +
           "   COINS " + (coins >= 0 ? "+" : "") + std::to_string(coins);
}

void GameManager::writeSummary() {
    if (!summaryText) return;
    const sl::Store& store = sl::Store::current();
    // Two int32 balances can lie further apart than an int32 holds, hence the 64-bit difference
    // and the clamp before narrowing.
    const std::int64_t earned =
        static_cast<std::int64_t>(store.getInt(keys::HightScore)) - startCoins_;
    summaryText->text = summaryLine(
        engine().clock().time - startTime_, store.getInt(keys::Kills), store.getInt(keys::HeadShot),
        static_cast<int>(std::clamp<std::int64_t>(earned, std::numeric_limits<std::int32_t>::min(),
                                                  std::numeric_limits<std::int32_t>::max())));
}

void GameManager::AddScore() {
    Score::Pay(kKillReward);
    // The reward is already paid here; without a score animation only the effect is skipped.
    if (!scoreanim) return;
    sl::SceneObject& holder = scoreanim->object();
    if (auto* clip = holder.getComponent<sl::AnimationPlayer>()) clip->play();
    if (auto* sound = holder.getComponent<sl::AudioSource>()) sound->play();
}

void GameManager::Selection_Vibrate() {
    sl::Haptics::setFallbackVibration(false);
    sl::Haptics::selection();
}

void GameManager::Damage_Health_vibrate() {
    sl::Haptics::vibrate();
}

void GameManager::TriggerFailure() {
    sl::Haptics::setFallbackVibration(false);
    sl::Haptics::failure();
}

}  // namespace game
