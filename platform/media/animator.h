#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace sl {

// The parameters of an animated model (the enemy's "AnimState"). The desktop poses the model
// from them; game logic only writes and reads them.
class Animator : public Component {
public:
    void setInteger(std::string_view name, int value);
    // 0 for a parameter never set.
    int getInteger(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;

    float speed = 1;

private:
    std::map<std::string, int, std::less<>> integers_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, bool, std::less<>> bools_;
};

}  // namespace sl
