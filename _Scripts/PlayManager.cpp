/*
 * Applies the flag j, set by FPSOn, on each frame. frameTick first switches visibility, then
 * copies position and rotation from the shown side to the hidden one, so a change of flag needs no
 * handover step.
 */
#include "_Scripts/PlayManager.h"

#include <stdexcept>
#include <string>

namespace game {

void PlayManager::FPSOn(bool jk) {
    // True picks the vehicle; nothing is switched until the next frameTick.
    j = jk;
}

void PlayManager::VehicleOn() {}

void PlayManager::frameTick() {
    showPlayers(!j);
    showVehicle(j);
    sl::Transform& player = follower().transform();
    sl::Transform& car = vehicle->transform();
    if (j) {
        player.setPositionAndRotation(car.position(), car.rotation());
    } else {
        car.setPositionAndRotation(player.position(), player.rotation());
    }
}

void PlayManager::showPlayers(bool shown) {
    // A player object destroyed with its level is skipped; the others still switch.
    for (const sl::Ref<sl::SceneObject>& p : players) {
        if (p) p->setActive(shown);
    }
}

void PlayManager::showVehicle(bool shown) {
    vehicle->setActive(shown);
    vehicleCam->setActive(shown);
    vehicleCanvess->setActive(shown);
    FPSCanves->setActive(!shown);
}

sl::SceneObject& PlayManager::follower() const {
    // Three entries are the least that pass: with two, 2 <= 2 throws before the list is indexed.
    if (players.size() <= kFollower) {
        throw std::out_of_range("PlayManager.players needs an entry at index 2, has " +
                                std::to_string(players.size()));
    }
    return *players[kFollower];
}

}  // namespace game
