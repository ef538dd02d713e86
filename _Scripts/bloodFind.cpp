#include "_Scripts/bloodFind.h"

namespace game {

bloodFind::~bloodFind() = default;

}  // namespace game
