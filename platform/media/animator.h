#pragma once

#include <list>
#include <string>
#include <string_view>

#include "platform/core/component.h"

namespace sl {

// The parameters of an animated model (the enemy's "AnimState"). The desktop poses the model
// from them; game logic only writes and reads them. A model has a handful, kept in short lists
// searched by name; a reader every frame (the figure's poser) finds its parameter once.
class Animator : public Component {
public:
    void setInteger(std::string_view name, int value);
    // 0 for a parameter never set.
    int getInteger(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;

    // Where an integer parameter lives: the same place for the life of the animator (one never
    // set is made there, reading 0), so a reader every frame keeps it instead of the name.
    const int& integer(std::string_view name);

    float speed = 1;

    template <class V>
    struct Parameter {
        std::string name;
        V value;
    };

private:
    std::list<Parameter<int>> integers_;  // a list: a parameter never moves
    std::list<Parameter<float>> floats_;
    std::list<Parameter<bool>> bools_;
};

}  // namespace sl
