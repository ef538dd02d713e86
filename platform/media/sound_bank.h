#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/media/audio_clip.h"

namespace sl {

// The game's sounds, synthesised in code on first use (no sound files): "shot_pistol",
// "shot_smg", "shot_shotgun", "shot_rifle", "shot_lmg", "shot_sniper", "shot_enemy", "melee",
// "reload", "explosion", "hit", "flesh", "footstep", "click", "coin", "music". The same name
// always gives the same samples. Safe to use from any thread.
class SoundBank {
public:
    // nullptr for a name the bank does not know.
    static AudioClipRef get(std::string_view name);
    static const std::vector<std::string>& names();
};

}  // namespace sl
