/*
 * Icons are lists of simple shapes with y upwards, scaled into the largest square that fits the
 * given box and centred there. Pieces are drawn in list order, so later ones cover earlier ones,
 * and each scales the tint's brightness by its own shade while the alpha stays the same.
 */
#include "platform/desktop/icon_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/desktop/icon_shapes.h"

namespace sl::desktop {

ImU32 imColour(Color c, float alpha) {
    // NaN has no meaningful integer value, so it becomes 0, and so does infinity.
    auto channel = [](float v) {
        return static_cast<int>(std::lround(std::isfinite(v) ? clamp01(v) * 255.0f : 0.0f));
    };
    return IM_COL32(channel(c.r), channel(c.g), channel(c.b), channel(c.a * alpha));
}

void paintIcon(ImDrawList& list, Icon icon, ImVec2 min, ImVec2 max, Color colour) {
    const float side = std::min(max.x - min.x, max.y - min.y);
    // Written as a negation so that a NaN side is refused along with an empty box.
    if (!(side > 0)) return;
    // The origin is the square's bottom left corner: a box from (0, 0) to (100, 60) gives side 60
    // and origin (20, 60).
    const ImVec2 origin{(min.x + max.x - side) * 0.5f, (min.y + max.y + side) * 0.5f};
    auto at = [&](Vec2 p) { return ImVec2{origin.x + p.x * side, origin.y - p.y * side}; };
    std::vector<ImVec2> points;
    for (const IconPiece& piece : iconPieces(icon)) {
        const Color c{colour.r * piece.shade, colour.g * piece.shade, colour.b * piece.shade,
                      colour.a};
        const ImU32 col = imColour(c);
        points.clear();
        for (Vec2 p : piece.points)
            points.push_back(at(p));
        switch (piece.kind) {
            case IconPiece::Kind::Polygon: {
                // ImGui's anti-aliased fill wants clockwise points on screen.
                float area = 0;
                // The sum is twice the signed area; with y downwards it is positive for clockwise
                // points, so a negative result means the order has to be reversed.
                for (std::size_t i = 0; i < points.size(); ++i) {
                    const ImVec2& a = points[i];
                    const ImVec2& b = points[(i + 1) % points.size()];
                    area += a.x * b.y - b.x * a.y;
                }
                if (area < 0) std::reverse(points.begin(), points.end());
                list.AddConvexPolyFilled(points.data(), static_cast<int>(points.size()), col);
                break;
            }
            case IconPiece::Kind::Stroke:
                // A stroke is at least one pixel wide, so small icons keep their lines.
                list.AddPolyline(points.data(), static_cast<int>(points.size()), col,
                                 piece.closed ? ImDrawFlags_Closed : ImDrawFlags_None,
                                 std::max(piece.width * side, 1.0f));
                break;
            case IconPiece::Kind::Disc:
                list.AddCircleFilled(at(piece.centre), piece.radius * side, col);
                break;
            case IconPiece::Kind::Ring:
                list.AddCircle(at(piece.centre), piece.radius * side, col, 0,
                               std::max(piece.width * side, 1.0f));
                break;
        }
    }
}

}  // namespace sl::desktop
