#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace sl {
class Engine;
}

namespace sl::app {

// What a replay must reproduce, frame for frame: the scene, the clock, every stored value,
// the player (feet, hit points and turn) and each enemy of the roster (name, feet, hit points).
// Positions are written with nine significant digits, enough to tell any two floats apart.
nlohmann::json stateDigest(Engine& engine);

// What differs between a recorded digest and the replay's, one readable line each
// ("store Kills: 3, recorded 2"); empty when they are equal.
std::vector<std::string> digestDifferences(const nlohmann::json& recorded,
                                           const nlohmann::json& replayed);

}  // namespace sl::app
