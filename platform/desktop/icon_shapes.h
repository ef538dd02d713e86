#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/ui/sprite.h"

namespace sl::desktop {

// One piece of an icon, in a unit box with the origin at the bottom left and y up.
struct IconPiece {
    enum class Kind {
        Polygon,  // a filled convex polygon
        Stroke,   // a polyline `width` thick (closed when `closed`)
        Disc,     // a filled circle
        Ring      // a circle outline `width` thick
    };
    Kind kind = Kind::Polygon;
    std::vector<Vec2> points;
    Vec2 centre;
    float radius = 0;
    float width = 0;
    bool closed = false;
    // Brightness of the piece against the icon's colour: details (eye holes, a keyhole, a
    // ribbon) are darker shades drawn over the body, so an icon never needs a cut-out.
    float shade = 1;
};

// The pieces of an icon, painted in order. Icon::None has none.
const std::vector<IconPiece>& iconPieces(Icon icon);

}  // namespace sl::desktop
