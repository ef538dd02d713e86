#pragma once

#include "platform/core/engine.h"

namespace game {

// An authoring aid: a scene editor draws a solid red sphere of radius 1 where this object is.
// The game has no editor, so it does nothing while the game runs.
class DrawGizmos : public sl::Component {
public:
    static constexpr sl::Color kColor{1, 0, 0, 1};
    static constexpr float kRadius = 1.0f;

    // What an editor would draw: the sphere's colour, centre and radius. Never called by the game.
    void OnDrawGizmos(void (*drawSphere)(sl::Vec3 centre, float radius, sl::Color color)) const;
};

}  // namespace game
