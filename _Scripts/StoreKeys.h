#pragma once

#include <string>

// Every key the game keeps in the progress store, spelled exactly as it is stored. Saved
// progress depends on these spellings: never change one.
namespace game::keys {

// The match counters, reset by the controller that starts a match.
inline constexpr const char* Kills = "Kills";
inline constexpr const char* HeadShot = "HeadShot";
inline constexpr const char* Present_NPCs = "Present_NPCs";
inline constexpr const char* Max_NPCs = "Max_NPCs";

// The level or mission to play and the level-mode label.
inline constexpr const char* Level_Number = "Level_Number";
inline constexpr const char* Level_Number_T0_Show = "Level_Number_T0_Show";
// The furthest story mission reached, kept apart from "Level_Number" so that replaying an
// earlier mission locks nothing that was open.
inline constexpr const char* Mission_Reached = "Mission_Reached";

// The front end's choices.
inline constexpr const char* Level_Mode = "Level_Mode";
inline constexpr const char* Survival_Mode = "Survival_Mode";
inline constexpr const char* Zombie_Selected = "Zombie_Selected";
inline constexpr const char* Human_Selected = "Human_Selected";
inline constexpr const char* WarZone = "WarZone";
inline constexpr const char* MODE = "MODE";
inline constexpr const char* Survival = "Survival";  // the wave set, not "Survival_Mode"
// Operations: the mode flag beside "Level_Mode" and "Survival_Mode", and the operation
// chosen on its panel (1 the numbered levels, 2 the war zone, 3 the trigger waves).
inline constexpr const char* Operations_Mode = "Operations_Mode";
inline constexpr const char* Operation = "Operation";
// The two operation environments that story progress unlocks, and the best survival run.
inline constexpr const char* Jungle_Unlocked = "Jungle_Unlocked";
inline constexpr const char* Mountain_Unlocked = "Mountain_Unlocked";
inline constexpr const char* Survival_Best_Wave = "Survival_Best_Wave";

// The weapon in hand ("currentWeapon") and ownership ("currentWeapon" + index).
inline constexpr const char* currentWeapon = "currentWeapon";

// The key whose existence means the weapon at `weaponIndex` is owned: currentWeapon0, ...
inline std::string ownedWeapon(int weaponIndex) {
    return currentWeapon + std::to_string(weaponIndex);
}

// The wallet, the reward calendar, sound and promotion.
inline constexpr const char* HightScore = "HightScore";
inline constexpr const char* day = "day";
inline constexpr const char* LastRewarded = "LastRewarded";
inline constexpr const char* sound = "sound";
inline constexpr const char* music = "music";
inline constexpr const char* musicvolume = "musicvolume";
inline constexpr const char* SoundOn = "SoundOn";
inline constexpr const char* MusicOn = "MusicOn";
inline constexpr const char* CrossEnable = "CrossEnable";
inline constexpr const char* LevelsUnlocked = "LevelsUnlocked";

// The window's look: 0 low, 1 medium, 2 high (the renderer reads it every frame, so a
// settings panel may change it at any time; absent, the first run measures and stores it).
inline constexpr const char* Render_Quality = "Render_Quality";

}  // namespace game::keys
