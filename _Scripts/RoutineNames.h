#pragma once

// The names the game's components register and start their timed routines under. A routine
// started under a name nobody registered is an error in the log and never runs, so each name
// is written once here.
namespace game::routines {

// A mission, an objective or the story director waiting before it reports a win.
inline constexpr const char* Completed = "Completed";
// A planted charge's fuse.
inline constexpr const char* Blast = "Blast";
// The delay before the pause panel stops the clock.
inline constexpr const char* Pause = "Pause";
// An enemy's magazine change.
inline constexpr const char* Reload = "Reload";
// A dead enemy's removal.
inline constexpr const char* destroy = "destroy";
// Scene changes after a delay: the loading screen and the splash.
inline constexpr const char* LoadLevel = "LoadLevel";
inline constexpr const char* OnLoadMenu = "OnLoadMenu";
// The weapon trails coming back on.
inline constexpr const char* TrailOn = "TrailOn";
// The showcase moving to a weapon.
inline constexpr const char* Switch = "Switch";

}  // namespace game::routines
