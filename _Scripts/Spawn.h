#pragma once

#include <vector>

#include "platform/core/engine.h"

namespace game {

// A war-zone trigger volume: when the player walks in it spawns one enemy at each of its
// positions from the Enemy_Spawner's templates, then shows its further volumes. It stays
// armed, so walking in again spawns the set again.
class Spawn : public sl::Component {
public:
    std::vector<sl::Ref<sl::SceneObject>> Positions;
    std::vector<sl::Ref<sl::SceneObject>> Triggers;

protected:
    void triggerEnter(sl::SceneObject& other) override;

private:
    void spawnAt(const sl::SceneObject& position);
};

}  // namespace game
