/*
 * Fills the handler table with one row per script component, pairing a class with its name and
 * chaining the methods that may be called on it. No handler runs here. Some rows have no chain
 * because the component, like GunRatate or HealthBar, does its work from engine callbacks. Direct
 * C++ calls, such as those from the kit hooks, do not pass through this table, so a row matters
 * just to callers that go through it.
 */
#include "_Scripts/Handlers.h"

#include "_Scripts/CrosshairAnim.h"
#include "_Scripts/rotateCar.h"
#include "_Scripts/Spawn.h"
#include "_Scripts/SoundManager.h"
#include "_Scripts/MusicManager.h"
#include "_Scripts/Menu.h"
#include "_Scripts/Level_Managment_War_Zone.h"
#include "_Scripts/Level_Managment.h"
#include "_Scripts/GunRatate.h"
#include "_Scripts/Enemy_Spawner.h"
#include "_Scripts/DailyReward.h"
#include "_Scripts/CrossPromoManager.h"
#include "_Scripts/ChangeSprite.h"
#include "_Scripts/ChangePanel.h"
#include "_Scripts/ChangeImages.h"
#include "_Scripts/CamerOrbit.h"
#include "_Scripts/CrosssHairTransform.h"
#include "_Scripts/DisappearEnemy.h"
#include "_Scripts/DrawGizmos.h"
#include "_Scripts/EnvLocking.h"
#include "_Scripts/FireBase_Manager.h"
#include "_Scripts/GameManager.h"
#include "_Scripts/GrenadeText.h"
#include "_Scripts/GunInteraction.h"
#include "_Scripts/GunLockManagemnt.h"
#include "_Scripts/HealthBar.h"
#include "_Scripts/LevelLoader.h"
#include "_Scripts/LevelLoading.h"
#include "_Scripts/LoadMenu.h"
#include "_Scripts/Loading_Script.h"
#include "_Scripts/Mode_Check.h"
#include "_Scripts/PanelSwitching.h"
#include "_Scripts/PlayManager.h"
#include "_Scripts/Score.h"
#include "_Scripts/Soilder_Active.h"
#include "_Scripts/Spawnpoints.h"
#include "_Scripts/TrailsOnOff.h"
#include "_Scripts/WaveSpawner.h"
#include "_Scripts/WeaponSwitch.h"
#include "_Scripts/bloodFind.h"
#include "_Scripts/gameobjectOff.h"
#include "_Scripts/object_on.h"
#include "platform/ui/handler_table.h"

namespace game {

// The class appears twice in a row: as a type, which the compiler checks, and as a string, which
// it does not, so a misspelt string still builds. Odd spellings such as CamerOrbit and
// CrosssHairTransform are the classes' own, and the strings repeat them letter for letter.
void addScriptHandlers(sl::HandlerTable& table) {
    // A row with no chain ends right after add; to give the class a handler, put the .on call
    // before the semicolon.
    table.add<CamerOrbit>("CamerOrbit");
    table.add<ChangeImages>("ChangeImages").on(SL_HANDLER(ChangeImages, OnChange));
    table.add<ChangePanel>("ChangePanel").on(SL_HANDLER(ChangePanel, OnChangePanel));
    table.add<ChangeSprite>("ChangeSprite").on(SL_HANDLER(ChangeSprite, Change));
    table.add<CrossPromoManager>("CrossPromoManager")
        .on(SL_HANDLER(CrossPromoManager, DownloadGame))
        .on(SL_HANDLER(CrossPromoManager, NextGame));
    table.add<DailyReward>("DailyReward")
        .on(SL_HANDLER(DailyReward, GetReward))
        .on(SL_HANDLER(DailyReward, UpdateDay))
        .on(SL_HANDLER(DailyReward, Reward));
    table.add<Enemy_Spawner>("Enemy_Spawner");
    // The turning rate is the speed field, read each frame, so there is nothing here to call.
    table.add<GunRatate>("GunRatate");
    // Its DelayFunction is registered by name in the constructor, through registerRoutine, and not
    // in this table.
    table.add<Level_Managment>("Level_Managment");
    table.add<Level_Managment_War_Zone>("Level_Managment_War_Zone");
    table.add<Menu>("Menu")
        .on(SL_HANDLER(Menu, yes))
        .on(SL_HANDLER(Menu, No))
        .on(SL_HANDLER(Menu, PrivacyPolicy))
        .on(SL_HANDLER(Menu, Rateus))
        .on(SL_HANDLER(Menu, Marshbuck))
        .on(SL_HANDLER(Menu, Veldtrover))
        .on(SL_HANDLER(Menu, MoreGames))
        .on(SL_HANDLER(Menu, ShowInterstitial))
        .on(SL_HANDLER(Menu, ShowRewardedAD))
        .on(SL_HANDLER(Menu, ShowRewardedInterstitial));
    table.add<MusicManager>("MusicManager")
        .on(SL_HANDLER(MusicManager, CheckSound))
        .on(SL_HANDLER(MusicManager, Sound))
        .on(SL_HANDLER(MusicManager, Music));
    table.add<SoundManager>("SoundManager")
        .on(SL_HANDLER(SoundManager, ChangeVolume))
        .on(SL_HANDLER(SoundManager, Save))
        .on(SL_HANDLER(SoundManager, Load));
    table.add<Spawn>("Spawn");
    table.add<rotateCar>("rotateCar");
    table.add<CrosshairAnim>("CrosshairAnim");
    table.add<CrosssHairTransform>("CrosssHairTransform");
    // OnDamageGive is also called straight from the playerHitEnemy hook, and that path does not
    // depend on this row.
    table.add<DisappearEnemy>("DisappearEnemy")
        .on(SL_HANDLER(DisappearEnemy, OnDie))
        .on(SL_HANDLER(DisappearEnemy, OnDamageGive));
    table.add<DrawGizmos>("DrawGizmos");
    table.add<EnvLocking>("EnvLocking");
    table.add<FireBase_Manager>("FireBase_Manager")
        .on(SL_HANDLER(FireBase_Manager, Play_Button))
        .on(SL_HANDLER(FireBase_Manager, UnlockAllCars))
        .on(SL_HANDLER(FireBase_Manager, Garage))
        .on(SL_HANDLER(FireBase_Manager, Settings_Button))
        .on(SL_HANDLER(FireBase_Manager, Pause_Button))
        .on(SL_HANDLER(FireBase_Manager, Weapon_Selection))
        .on(SL_HANDLER(FireBase_Manager, Daily_Reward_Button))
        .on(SL_HANDLER(FireBase_Manager, Current_Level))
        .on(SL_HANDLER(FireBase_Manager, Quit))
        .on(SL_HANDLER(FireBase_Manager, Level_Started))
        .on(SL_HANDLER(FireBase_Manager, Level_Failed))
        .on(SL_HANDLER(FireBase_Manager, Level_Completed));
    // Damage_Health_vibrate and TriggerFailure are also called directly by the kit hooks, and
    // Game_Complete by Level_Managment when a level's quota is met. showHud is public too but has
    // no entry here, which leaves it to C++ callers.
    table.add<GameManager>("GameManager")
        .on(SL_HANDLER(GameManager, PausedHere))
        .on(SL_HANDLER(GameManager, Resume))
        .on(SL_HANDLER(GameManager, Restart))
        .on(SL_HANDLER(GameManager, Next))
        .on(SL_HANDLER(GameManager, OnGun))
        .on(SL_HANDLER(GameManager, OnAutoFire))
        .on(SL_HANDLER(GameManager, OnDoubleReward))
        .on(SL_HANDLER(GameManager, Selection_Vibrate))
        .on(SL_HANDLER(GameManager, Damage_Health_vibrate))
        .on(SL_HANDLER(GameManager, TriggerFailure))
        .on(SL_HANDLER(GameManager, Game_Fail))
        .on(SL_HANDLER(GameManager, Game_Complete))
        .on(SL_HANDLER(GameManager, AddScore));
    table.add<GrenadeText>("GrenadeText");
    // The two belong together: OnUp is what clears isZoomed, so a button wired to OnDown alone
    // would stay enlarged and keep turning the gun with the pointer.
    table.add<GunInteraction>("GunInteraction")
        .on(SL_HANDLER(GunInteraction, OnDown))
        .on(SL_HANDLER(GunInteraction, OnUp));
    // Does its work once, in created, before any button could matter to it.
    table.add<GunLockManagemnt>("GunLockManagemnt");
    // Follows the health text each frame, so a new number reaches the bar without a call.
    table.add<HealthBar>("HealthBar");
    // LevelLoader adds no members, so there is no method to chain.
    table.add<LevelLoader>("LevelLoader");
    // LoadLevel takes a scene index, so its caller has to supply a number; firstFrame also calls
    // it, with scene 1. If a load of that scene is already pending, it is followed and not started
    // again.
    table.add<LevelLoading>("LevelLoading").on(SL_HANDLER(LevelLoading, LoadLevel));
    table.add<LoadMenu>("LoadMenu");
    table.add<Loading_Script>("Loading_Script")
        .on(SL_HANDLER(Loading_Script, LoadScene))
        .on(SL_HANDLER(Loading_Script, Quit));
    table.add<Mode_Check>("Mode_Check");
    table.add<PanelSwitching>("PanelSwitching").on(SL_HANDLER(PanelSwitching, Swape));
    table.add<PlayManager>("PlayManager")
        .on(SL_HANDLER(PlayManager, FPSOn))
        .on(SL_HANDLER(PlayManager, VehicleOn));
    // AddScore is also a handler of GameManager; the class named in SL_HANDLER keeps the two
    // apart.
    table.add<Score>("Score")
        .on(SL_HANDLER(Score, AddScore))
        .on(SL_HANDLER(Score, MinusScore))
        .on(SL_HANDLER(Score, UpdateScore));
    table.add<Soilder_Active>("Soilder_Active");
    table.add<Spawnpoints>("Spawnpoints");
    table.add<TrailsOnOff>("TrailsOnOff")
        .on(SL_HANDLER(TrailsOnOff, TrailOn2))
        .on(SL_HANDLER(TrailsOnOff, TrailOff));
    table.add<WaveSpawner>("WaveSpawner");
    // Selection_Vibrate is in GameManager's row too, and Quit in those of FireBase_Manager and
    // Loading_Script, so an event has to target the right component as well as the right method
    // name.
    table.add<WeaponSwitch>("WeaponSwitch")
        .on(SL_HANDLER(WeaponSwitch, OnChangeWeapons))
        .on(SL_HANDLER(WeaponSwitch, BuyObject))
        .on(SL_HANDLER(WeaponSwitch, OnPlay))
        .on(SL_HANDLER(WeaponSwitch, SelectLevel))
        .on(SL_HANDLER(WeaponSwitch, OnLevelMode))
        .on(SL_HANDLER(WeaponSwitch, OnSurvival))
        .on(SL_HANDLER(WeaponSwitch, Human_Select))
        .on(SL_HANDLER(WeaponSwitch, Zombie_Select))
        .on(SL_HANDLER(WeaponSwitch, OnAddCoins))
        .on(SL_HANDLER(WeaponSwitch, OtherGames))
        .on(SL_HANDLER(WeaponSwitch, Quit))
        .on(SL_HANDLER(WeaponSwitch, Selection_Vibrate));
    table.add<bloodFind>("bloodFind");
    table.add<gameobjectOff>("gameobjectOff").on(SL_HANDLER(gameobjectOff, OffObject));
    table.add<object_on>("object_on").on(SL_HANDLER(object_on, OnComplete));
}

}  // namespace game
