#include "_Level_Scripts/Level_6.h"

namespace game {

sl::Ref<Level_6> Level_6::instance;

}  // namespace game
