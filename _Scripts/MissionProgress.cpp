#include "_Scripts/MissionProgress.h"

#include <algorithm>

#include "_Scripts/StoreKeys.h"
#include "platform/store/store.h"

namespace game::progress {
namespace {

// Past the last mission "Level_Number" reads 11 until the director wraps it; the frontier
// stops at the last mission.
constexpr int kLastMission = 10;

}  // namespace

int missionReached() {
    const sl::Store& store = sl::Store::current();
    const int kept = std::clamp(store.getInt(keys::Mission_Reached), 0, kLastMission);
    return std::max({kept, store.getInt(keys::Level_Number), 0});
}

void reachMission(int number) {
    sl::Store& store = sl::Store::current();
    const int reached = std::min(number, kLastMission);
    if (reached > store.getInt(keys::Mission_Reached)) store.setInt(keys::Mission_Reached, reached);
}

}  // namespace game::progress
