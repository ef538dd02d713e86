#pragma once

#include <string>

#include "platform/ui/widget.h"

namespace sl {

// A line or block of text, drawn by the desktop with the game's font.
class Text : public Widget {
public:
    enum class Align { Left, Center, Right };

    Text() { raycastTarget = true; }

    std::string text;
    float fontSize = 28;  // reference pixels
    Color color = Color::white();
    Align align = Align::Center;
    bool bold = false;
};

}  // namespace sl
