#include "_Level_Scripts/Level_8.h"

namespace game {

sl::Ref<Level_8> Level_8::instance;

}  // namespace game
