#pragma once

#include <vector>

#include "platform/core/engine.h"

namespace game {

// Switches the player between on foot and the vehicle. The whole switch is applied every
// frame, and the hidden side follows the shown one, so either resumes where the other left off.
class PlayManager : public sl::Component {
public:
    // The entry whose place is exchanged with the vehicle.
    static constexpr std::size_t kFollower = 2;

    std::vector<sl::Ref<sl::SceneObject>> players;
    sl::Ref<sl::SceneObject> vehicle;
    sl::Ref<sl::SceneObject> vehicleCam;
    bool j = false;  // true: in the vehicle
    sl::Ref<sl::SceneObject> vehicleCanvess;
    sl::Ref<sl::SceneObject> FPSCanves;

    // Button handlers.
    void FPSOn(bool jk);
    void VehicleOn();

protected:
    void frameTick() override;

private:
    void showPlayers(bool shown);
    void showVehicle(bool shown);
    sl::SceneObject& follower() const;
};

}  // namespace game
