#pragma once

#include "platform/core/component.h"

namespace game {

// A marker the scenes carry on their loading objects; it has no behaviour of its own.
class LevelLoader : public sl::Component {};

}  // namespace game
