// Icons are drawn from primitives: their pieces must be valid for ImGui (convex fills inside
// the box) and each must look like what it names.
#include <gtest/gtest.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/desktop/icon_painter.h"
#include "platform/desktop/icon_shapes.h"
#include "tests/support/frames.h"

namespace sl::test {
namespace {

using desktop::IconPiece;

// The upper end of the loop over all icons below; an icon placed after this one in the enum is not
// visited until this is moved on.
constexpr Icon kLast = Icon::Bolt;

// Projects p onto the line through a and b and clamps the result to the segment, so beyond an end
// the distance is to that end point: for a = (0, 0), b = (1, 0) and p = (2, 0), t is 2, clamped to
// 1, and the distance is 1. A segment of no length takes t = 0, which avoids dividing by zero and
// measures to a.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    const float t =
        len2 > 0 ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2, 0.0f, 1.0f) : 0;
    return (p - (a + ab * t)).length();
}

// Tells whether a piece paints over p, in the icon's own coordinates. Strokes come out with round
// ends, because segmentDistance measures to the end points, and a ring is a band reaching half its
// width to either side of its radius.
bool covers(const IconPiece& piece, Vec2 p) {
    switch (piece.kind) {
        case IconPiece::Kind::Polygon: {
            const auto& v = piece.points;
            int sign = 0;
            for (std::size_t i = 0; i < v.size(); ++i) {
                const Vec2 a = v[i], b = v[(i + 1) % v.size()];
                // The sign says on which side of the edge from a to b the point lies. Inside a
                // convex polygon it is the same for all edges, whichever way they wind. In a unit
                // square wound from (0, 0) to (1, 0) to (1, 1), the point (2, 0.5) gives 0.5 for
                // the first edge and -1 for the second, so it is outside.
                const float c = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
                const int s = c > 0 ? 1 : (c < 0 ? -1 : 0);
                if (s != 0 && sign != 0 && s != sign) return false;
                // Zero means p is on the edge's line and settles nothing, so points on the outline
                // count as covered.
                if (s != 0) sign = s;
            }
            return true;
        }
        case IconPiece::Kind::Stroke:
            for (std::size_t i = 0; i + 1 < piece.points.size(); ++i)
                if (segmentDistance(p, piece.points[i], piece.points[i + 1]) <= piece.width * 0.5f)
                    return true;
            return false;
        case IconPiece::Kind::Disc:
            return (p - piece.centre).length() <= piece.radius;
        case IconPiece::Kind::Ring:
            return std::abs((p - piece.centre).length() - piece.radius) <= piece.width * 0.5f;
    }
    return false;
}

// The shade of the topmost piece at `p`, or -1 where the icon leaves the background.
float shadeAt(Icon icon, Vec2 p) {
    // Below any real shade, so callers can test for >= 0 to learn whether anything is painted
    // here.
    float shade = -1;
    // Pieces are painted in list order, so the search runs to the end and the last one covering p
    // wins; stopping at the first would return the body and miss the details on it.
    for (const IconPiece& piece : desktop::iconPieces(icon))
        if (covers(piece, p)) shade = piece.shade;
    return shade;
}

TEST(IconTest, PiecesAreConvexAndStayInTheBox) {
    EXPECT_TRUE(desktop::iconPieces(Icon::None).empty());
    // None has no pieces and is checked above, so the loop starts after it.
    for (int i = 1; i <= static_cast<int>(kLast); ++i) {
        const Icon icon = static_cast<Icon>(i);
        SCOPED_TRACE(iconName(icon));
        const auto& pieces = desktop::iconPieces(icon);
        ASSERT_FALSE(pieces.empty());
        for (const IconPiece& piece : pieces) {
            // A stroke is painted half its width to either side of its points, so that much
            // overhang is allowed, plus 0.01 of slack: a width of 0.1 gives 0.06.
            const float pad = piece.width * 0.5f + 0.01f;
            for (Vec2 p : piece.points) {
                EXPECT_GE(p.x, -pad);
                EXPECT_LE(p.x, 1 + pad);
                EXPECT_GE(p.y, -pad);
                EXPECT_LE(p.y, 1 + pad);
            }
            // Discs and rings are placed by centre and radius, not by points, so the loop above
            // does not bound them.
            if (piece.kind == IconPiece::Kind::Disc || piece.kind == IconPiece::Kind::Ring) {
                EXPECT_LE(piece.centre.x + piece.radius, 1 + pad);
                EXPECT_GE(piece.centre.x - piece.radius, -pad);
            }
            if (piece.kind != IconPiece::Kind::Polygon) continue;
            // ImGui fills convex polygons only: every turn goes the same way.
            ASSERT_GE(piece.points.size(), 3u);
            int sign = 0;
            const auto& v = piece.points;
            for (std::size_t k = 0; k < v.size(); ++k) {
                // Three corners in a row, wrapping round at the end so that the corners next to
                // the start are checked too. The cross product of the two edges meeting at b gives
                // the direction of the turn there.
                const Vec2 a = v[k], b = v[(k + 1) % v.size()], c = v[(k + 2) % v.size()];
                const float turn = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
                // Corners that are all but straight have no reliable direction, and rounding could
                // give them either sign.
                if (std::abs(turn) < 1e-6f) continue;
                const int s = turn > 0 ? 1 : -1;
                EXPECT_TRUE(sign == 0 || s == sign) << "concave corner " << k;
                sign = s;
            }
        }
    }
}

// Samples telling points of each icon in its unit box, where y points up: the star's top point is
// at y = 0.92.
TEST(IconTest, IconsLookLikeTheirNames) {
    struct Probe {
        Icon icon;
        Vec2 at;
        bool filled;
        const char* what;
    };
    // Hollow probes matter as much as filled ones. The circle's corner probe is about 0.66 from
    // the centre, beyond a disc that fits the box, so a filled square would fail there. The two
    // speakers are probed at the same spot, which only the crossed-out one covers.
    const Probe probes[] = {
        {Icon::Circle, {0.5f, 0.5f}, true, "a disc is solid"},
        {Icon::Circle, {0.03f, 0.03f}, false, "and round"},
        {Icon::Ring, {0.5f, 0.5f}, false, "a ring is hollow"},
        {Icon::Ring, {0.5f, 0.9f}, true, "round its edge"},
        {Icon::Crosshair, {0.5f, 0.8f}, true, "crosshair arms"},
        {Icon::Crosshair, {0.5f, 0.42f}, false, "with a gap round the centre"},
        {Icon::Cross, {0.5f, 0.5f}, true, "strokes meet in the middle"},
        {Icon::Cross, {0.5f, 0.12f}, false, "not a plus sign"},
        {Icon::Pause, {0.5f, 0.5f}, false, "two bars with a gap"},
        {Icon::Pause, {0.3f, 0.5f}, true, "the left bar"},
        {Icon::Play, {0.4f, 0.5f}, true, "a triangle"},
        {Icon::Play, {0.8f, 0.8f}, false, "pointing right"},
        {Icon::ArrowLeft, {0.15f, 0.5f}, true, "the head on the left"},
        {Icon::ArrowLeft, {0.85f, 0.8f}, false, "no head on the right"},
        {Icon::ArrowRight, {0.85f, 0.5f}, true, "the head on the right"},
        {Icon::Star, {0.5f, 0.47f}, true, "a star's body"},
        {Icon::Star, {0.5f, 0.92f}, true, "its top point"},
        {Icon::Star, {0.1f, 0.9f}, false, "between the points"},
        {Icon::Home, {0.5f, 0.85f}, true, "a roof"},
        {Icon::Home, {0.08f, 0.2f}, false, "over narrower walls"},
        {Icon::SpeakerOff, {0.79f, 0.5f}, true, "muted: crossed out"},
        {Icon::Speaker, {0.79f, 0.5f}, false, "sounding: between the waves"},
        {Icon::Gear, {0.5f, 0.95f}, true, "a tooth at the top"},
        {Icon::Gear, {0.5f, 0.5f}, true, "the hub"},
        {Icon::Lock, {0.5f, 0.8f}, true, "the shackle"},
        {Icon::Bolt, {0.5f, 0.5f}, true, "the bolt's waist"},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::string(iconName(p.icon)) + ": " + p.what);
        // Any shade counts as filled here, dark details included; how dark they are is checked
        // separately below.
        EXPECT_EQ(shadeAt(p.icon, p.at) >= 0, p.filled);
    }
    // Details are darker shades painted over the body.
    EXPECT_LT(shadeAt(Icon::Skull, {0.36f, 0.58f}), 0.5f) << "eye sockets";
    // Exact comparison is fine, as shadeAt hands back the stored shade without any arithmetic.
    EXPECT_EQ(shadeAt(Icon::Skull, {0.5f, 0.8f}), 1.0f) << "bright cranium";
    EXPECT_LT(shadeAt(Icon::Home, {0.5f, 0.2f}), 0.5f) << "the door";
    EXPECT_LT(shadeAt(Icon::Lock, {0.5f, 0.36f}), 0.5f) << "the keyhole";
}

// Painting flips the icon's y-up box into ImGui's y-down screen and keeps it square.
class IconPaintTest : public ::testing::Test {
protected:
    // Sets up just enough of ImGui to draw into a list without a window or renderer: a context, a
    // display size, a time step and a built font atlas, all before NewFrame. The null IniFilename
    // keeps the test from writing a settings file.
    void SetUp() override {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = {800, 600};
        io.DeltaTime = sl::test::kFrame;
        io.Fonts->AddFontDefault();
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        // Called for its side effect of building the font atlas; the pixels themselves are not
        // used.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        ImGui::NewFrame();
    }
    // The frame opened in SetUp is closed before its context is destroyed. Nothing is rendered,
    // since the tests read the vertices straight from the draw list.
    void TearDown() override {
        ImGui::EndFrame();
        ImGui::DestroyContext();
    }
    // Returns the screen positions of the vertices that painting one icon adds, in pixels with y
    // pointing down.
    std::vector<ImVec2> paint(Icon icon, ImVec2 min, ImVec2 max) {
        ImDrawList& list = *ImGui::GetForegroundDrawList();
        // The foreground list keeps growing through the frame, so only vertices after this mark
        // belong to the present icon. Without it, the second icon painted in a test would include
        // the first.
        const int before = list.VtxBuffer.Size;
        desktop::paintIcon(list, icon, min, max, Color::white());
        std::vector<ImVec2> out;
        for (int i = before; i < list.VtxBuffer.Size; ++i)
            out.push_back(list.VtxBuffer[i].pos);
        return out;
    }
};

TEST_F(IconPaintTest, IconsStandUprightInTheMiddleOfTheirBox) {
    EXPECT_TRUE(paint(Icon::None, {0, 0}, {100, 100}).empty());

    // A wide box: the icon keeps its square in the middle.
    const auto home = paint(Icon::Home, {100, 100}, {300, 200});
    ASSERT_FALSE(home.empty());
    // The box is 200 by 100, so the square has sides of 100 round x = 200: x from 150 to 250, y
    // from 100 to 200. The 1.5 pixels leave room for the soft fringe ImGui adds to anti-aliased
    // edges.
    for (const ImVec2& p : home) {
        EXPECT_GE(p.x, 150 - 1.5f);
        EXPECT_LE(p.x, 250 + 1.5f);
        EXPECT_GE(p.y, 100 - 1.5f);
        EXPECT_LE(p.y, 200 + 1.5f);
    }
    // The smallest y is the highest point on screen. Upside down, the highest vertices would
    // belong to the base of the house and lie off to the sides of the middle.
    const auto top =
        *std::min_element(home.begin(), home.end(), [](ImVec2 a, ImVec2 b) { return a.y < b.y; });
    EXPECT_NEAR(top.x, 200, 3) << "the roof's ridge is at the top, in the middle";
    EXPECT_LT(top.y, 115);

    const auto play = paint(Icon::Play, {0, 0}, {100, 100});
    // The rightmost vertex has to be the tip, at half height. In a mirrored triangle it would be a
    // corner of the flat side, well above or below 50.
    const auto tip =
        *std::max_element(play.begin(), play.end(), [](ImVec2 a, ImVec2 b) { return a.x < b.x; });
    EXPECT_NEAR(tip.y, 50, 3) << "play points right from the middle";
}

}  // namespace
}  // namespace sl::test
