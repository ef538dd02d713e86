#include "_Level_Scripts/Level_5.h"

namespace game {

sl::Ref<Level_5> Level_5::instance;

}  // namespace game
