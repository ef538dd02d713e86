#pragma once

#include <string_view>

#include "platform/core/math.h"

namespace sl {

class Engine;
class SceneObject;

// The kit's few uses of sound and animation, in one place: the rest of the kit stays free of
// the media module's types. Sound names are the sound bank's ("shot_rifle", "flesh", ...).
namespace kitmedia {

// Plays a clip once from the object's audio source (one is added, positioned at the object,
// when it has none). An unknown name plays nothing.
void playSound(SceneObject& at, std::string_view clip, float volume = 1, float pitch = 1);
// Plays a clip once at a point of the world, from the scene's shared sound emitter (for
// sounds whose object is about to vanish: a breaking crate, an explosion).
void playSoundAt(Engine& engine, Vec3 position, std::string_view clip, float volume = 1,
                 float pitch = 1);
// The animator integer an enemy's model is posed by (the values are EnemyAI::kAnim*).
inline constexpr std::string_view kAnimState = "AnimState";
// Writes the integer kAnimState of the animator on `model`, if it has one.
void setAnimState(SceneObject* model, int state);

}  // namespace kitmedia
}  // namespace sl
