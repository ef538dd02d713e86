/*
 * Builds small pictures from filled polygons, thick lines, discs and rings in a unit box with y
 * pointing up. Helpers fill in one piece each, the picture functions combine them into lists, and
 * a switch picks the list for an icon value. Order within a list matters: later pieces cover
 * earlier ones, which is how dark details end up on top of a body. The lists are made together on
 * the first lookup and handed out by reference after that.
 */
#include "platform/desktop/icon_shapes.h"

#include <array>
#include <cmath>
#include <numbers>

namespace sl::desktop {
namespace {

using Pieces = std::vector<IconPiece>;
constexpr float kPi = std::numbers::pi_v<float>;

// Takes a convex outline, so concave shapes such as the star and the bolt are split into several
// of these. The winding is not uniform: rect runs counter-clockwise, the head of the left arrow
// clockwise.
IconPiece polygon(std::vector<Vec2> points, float shade = 1) {
    IconPiece p;
    p.kind = IconPiece::Kind::Polygon;
    p.points = std::move(points);
    p.shade = shade;
    return p;
}

IconPiece rect(float x0, float y0, float x1, float y1, float shade = 1) {
    return polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, shade);
}

IconPiece stroke(std::vector<Vec2> points, float width, float shade = 1) {
    IconPiece p;
    p.kind = IconPiece::Kind::Stroke;
    p.points = std::move(points);
    p.width = width;
    p.shade = shade;
    return p;
}

IconPiece disc(Vec2 centre, float radius, float shade = 1) {
    IconPiece p;
    p.kind = IconPiece::Kind::Disc;
    p.centre = centre;
    p.radius = radius;
    p.shade = shade;
    return p;
}

// Borrows centre, radius and shade from disc, so the kind has to be changed afterwards.
IconPiece ring(Vec2 centre, float radius, float width, float shade = 1) {
    IconPiece p = disc(centre, radius, shade);
    p.kind = IconPiece::Kind::Ring;
    p.width = width;
    return p;
}

// Points on a circle from `from` to `to` degrees (counter-clockwise, 0 pointing right).
std::vector<Vec2> arc(Vec2 centre, float radius, float from, float to, int steps) {
    std::vector<Vec2> out;
    // Both ends are included, so 12 steps from 0 to 180 give 13 points, 15 degrees apart. `steps`
    // is a divisor and must be at least 1.
    for (int i = 0; i <= steps; ++i) {
        const float a = (from + (to - from) * static_cast<float>(i) / steps) * kPi / 180.0f;
        out.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return out;
}

// With a centre of {0, 0} the result is a plain offset or direction, which gear and restart add to
// other points.
Vec2 polar(Vec2 centre, float radius, float degrees) {
    const float a = degrees * kPi / 180.0f;
    return {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
}

Pieces crosshair() {
    const float w = 0.07f;
    // The arms stop 0.12 short of the centre, which leaves a gap around the dot of radius 0.04.
    return {stroke({{0.5f, 0.62f}, {0.5f, 0.95f}}, w), stroke({{0.5f, 0.05f}, {0.5f, 0.38f}}, w),
            stroke({{0.05f, 0.5f}, {0.38f, 0.5f}}, w), stroke({{0.62f, 0.5f}, {0.95f, 0.5f}}, w),
            disc({0.5f, 0.5f}, 0.04f)};
}

Pieces cross() {
    return {stroke({{0.18f, 0.18f}, {0.82f, 0.82f}}, 0.16f),
            stroke({{0.18f, 0.82f}, {0.82f, 0.18f}}, 0.16f)};
}

Pieces lock() {
    // The arc runs from the right end over the top to the left end. The two added points carry its
    // legs down to y 0.5, below the body's top edge at 0.56, so no gap shows between them.
    auto shackle = arc({0.5f, 0.6f}, 0.2f, 0, 180, 12);
    shackle.insert(shackle.begin(), {0.7f, 0.5f});
    shackle.push_back({0.3f, 0.5f});
    return {stroke(shackle, 0.09f), rect(0.18f, 0.08f, 0.82f, 0.56f),
            disc({0.5f, 0.36f}, 0.07f, 0.3f), rect(0.47f, 0.18f, 0.53f, 0.34f, 0.3f)};
}

Pieces coin() {
    return {disc({0.5f, 0.5f}, 0.46f), ring({0.5f, 0.5f}, 0.34f, 0.05f, 0.7f),
            rect(0.45f, 0.3f, 0.55f, 0.7f, 0.7f)};
}

Pieces star() {
    const Vec2 c{0.5f, 0.47f};
    std::array<Vec2, 5> outer, inner;
    for (int i = 0; i < 5; ++i) {
        // Tips sit at 90, 162, 234 degrees and so on; the inner corners lie halfway between them,
        // at 126, 198 and onwards.
        outer[i] = polar(c, 0.48f, 90.0f + 72.0f * i);
        inner[i] = polar(c, 0.2f, 90.0f + 36.0f + 72.0f * i);
    }
    // The whole outline is concave, so it is painted as the inner pentagon plus one triangle for
    // each tip.
    Pieces p{polygon({inner.begin(), inner.end()})};
    // Tip i stands between inner corners i - 1 and i, and adding 4 before the modulo wraps without
    // going negative. Tip 0 at 90 degrees uses corner 4 (at 414, which is 54 degrees) and corner 0
    // (at 126).
    for (int i = 0; i < 5; ++i)
        p.push_back(polygon({outer[i], inner[(i + 4) % 5], inner[i]}));
    return p;
}

Pieces arrow(bool right) {
    // The coordinates describe the left arrow and are mirrored about x = 0.5 for the right one.
    // Mirroring swaps the shaft's edges, 0.45 and 0.92 becoming 0.55 and 0.08, so min and max
    // below put them back in order for rect.
    auto flip = [right](float x) { return right ? 1.0f - x : x; };
    return {
        polygon({{flip(0.08f), 0.5f}, {flip(0.5f), 0.88f}, {flip(0.5f), 0.12f}}),
        rect(std::min(flip(0.45f), flip(0.92f)), 0.39f, std::max(flip(0.45f), flip(0.92f)), 0.61f)};
}

Pieces gun() {
    return {rect(0.08f, 0.56f, 0.92f, 0.76f),
            polygon({{0.12f, 0.56f}, {0.36f, 0.56f}, {0.3f, 0.12f}, {0.06f, 0.12f}}),
            stroke({{0.36f, 0.52f}, {0.36f, 0.38f}, {0.54f, 0.38f}, {0.54f, 0.56f}}, 0.05f),
            rect(0.8f, 0.62f, 0.92f, 0.7f, 0.45f)};
}

Pieces skull() {
    const float dark = 0.15f;
    Pieces p{disc({0.5f, 0.58f}, 0.36f), rect(0.31f, 0.1f, 0.69f, 0.38f),
             disc({0.36f, 0.58f}, 0.095f, dark), disc({0.64f, 0.58f}, 0.095f, dark),
             polygon({{0.5f, 0.46f}, {0.44f, 0.35f}, {0.56f, 0.35f}}, dark)};
    // Three dark lines rising from the bottom edge of the jaw split it into teeth.
    for (float x : {0.42f, 0.5f, 0.58f})
        p.push_back(stroke({{x, 0.1f}, {x, 0.25f}}, 0.03f, dark));
    return p;
}

Pieces speaker(bool sounding) {
    Pieces p{rect(0.08f, 0.36f, 0.3f, 0.64f),
             polygon({{0.28f, 0.36f}, {0.28f, 0.64f}, {0.56f, 0.9f}, {0.56f, 0.1f}})};
    if (sounding) {
        // Both arcs are centred on the cone's wide edge at x = 0.56, so they spread out from it.
        p.push_back(stroke(arc({0.56f, 0.5f}, 0.17f, -45, 45, 8), 0.06f));
        p.push_back(stroke(arc({0.56f, 0.5f}, 0.32f, -50, 50, 12), 0.06f));
    } else {
        p.push_back(stroke({{0.66f, 0.34f}, {0.92f, 0.66f}}, 0.08f));
        p.push_back(stroke({{0.66f, 0.66f}, {0.92f, 0.34f}}, 0.08f));
    }
    return p;
}

Pieces music(bool playing) {
    Pieces p{disc({0.29f, 0.22f}, 0.12f), disc({0.71f, 0.3f}, 0.12f),
             stroke({{0.39f, 0.24f}, {0.39f, 0.82f}}, 0.06f),
             stroke({{0.81f, 0.32f}, {0.81f, 0.9f}}, 0.06f),
             polygon({{0.36f, 0.7f}, {0.84f, 0.78f}, {0.84f, 0.92f}, {0.36f, 0.84f}})};
    // Added last so that the slash runs over the notes.
    if (!playing) p.push_back(stroke({{0.1f, 0.08f}, {0.92f, 0.92f}}, 0.08f));
    return p;
}

Pieces gift() {
    return {rect(0.15f, 0.08f, 0.85f, 0.58f), rect(0.1f, 0.58f, 0.9f, 0.74f),
            rect(0.45f, 0.08f, 0.55f, 0.74f, 0.6f), ring({0.37f, 0.84f}, 0.09f, 0.05f),
            ring({0.63f, 0.84f}, 0.09f, 0.05f)};
}

Pieces gear() {
    Pieces p{disc({0.5f, 0.5f}, 0.31f)};
    const Vec2 c{0.5f, 0.5f};
    // Eight teeth, 45 degrees apart. Each starts at radius 0.24, inside the disc's 0.31, so it
    // joins the body; `side` is at right angles to the tooth and makes it 0.15 wide.
    for (int i = 0; i < 8; ++i) {
        const float a = 45.0f * i;
        const Vec2 in = polar(c, 0.24f, a), out = polar(c, 0.47f, a);
        const Vec2 side = polar({0, 0}, 0.075f, a + 90.0f);
        p.push_back(polygon({in - side, out - side, out + side, in + side}));
    }
    // The hub is a darker disc over the body, so it must come after the teeth, whose inner ends
    // would otherwise need to stay clear of it.
    p.push_back(disc(c, 0.12f, 0.35f));
    return p;
}

Pieces home() {
    return {polygon({{0.04f, 0.52f}, {0.5f, 0.93f}, {0.96f, 0.52f}}),
            rect(0.18f, 0.07f, 0.82f, 0.56f), rect(0.42f, 0.07f, 0.58f, 0.36f, 0.35f)};
}

Pieces restart() {
    const Vec2 c{0.5f, 0.5f};
    const float r = 0.32f;
    // Sweeping from 70 to 360 degrees covers 290 and leaves a 70-degree gap at the upper right.
    Pieces p{stroke(arc(c, r, 70, 360, 24), 0.1f)};
    // The head at the open end of the arc, pointing along its turn.
    const Vec2 tip = polar(c, r, 70);
    const Vec2 along = polar({0, 0}, 1.0f, 160), outward = polar({0, 0}, 1.0f, 70);
    p.push_back(polygon({tip + along * 0.18f, tip + outward * 0.15f, tip - outward * 0.15f}));
    return p;
}

Pieces bolt() {
    // The two triangles are the same shape turned half round the centre: (0.64, 0.96) becomes
    // (0.36, 0.04). The last piece bridges the middle where they meet.
    return {polygon({{0.64f, 0.96f}, {0.2f, 0.42f}, {0.58f, 0.42f}}),
            polygon({{0.36f, 0.04f}, {0.8f, 0.58f}, {0.42f, 0.58f}}),
            polygon({{0.38f, 0.5f}, {0.42f, 0.58f}, {0.62f, 0.5f}, {0.58f, 0.42f}})};
}

Pieces build(Icon icon) {
    const Vec2 c{0.5f, 0.5f};
    switch (icon) {
        case Icon::None:
            return {};
        case Icon::Circle:
            return {disc(c, 0.45f)};
        case Icon::Ring:
            return {ring(c, 0.4f, 0.1f)};
        case Icon::Crosshair:
            return crosshair();
        case Icon::Cross:
            return cross();
        case Icon::Check:
            return {stroke({{0.14f, 0.52f}, {0.4f, 0.24f}, {0.86f, 0.78f}}, 0.14f)};
        case Icon::Lock:
            return lock();
        case Icon::Coin:
            return coin();
        case Icon::Star:
            return star();
        case Icon::Pause:
            return {rect(0.22f, 0.14f, 0.42f, 0.86f), rect(0.58f, 0.14f, 0.78f, 0.86f)};
        case Icon::Play:
            return {polygon({{0.25f, 0.12f}, {0.86f, 0.5f}, {0.25f, 0.88f}})};
        case Icon::ArrowLeft:
            return arrow(false);
        case Icon::ArrowRight:
            return arrow(true);
        case Icon::Gun:
            return gun();
        case Icon::Skull:
            return skull();
        case Icon::Speaker:
            return speaker(true);
        case Icon::SpeakerOff:
            return speaker(false);
        case Icon::Music:
            return music(true);
        case Icon::MusicOff:
            return music(false);
        case Icon::Gift:
            return gift();
        case Icon::Gear:
            return gear();
        case Icon::Home:
            return home();
        case Icon::Restart:
            return restart();
        case Icon::Bolt:
            return bolt();
    }
    // A value without a case ends up here with an empty list.
    return {};
}

// Relies on Bolt being the last icon and on the values counting up from 0. An icon added after
// Bolt would fall outside the table and get no pieces until this is changed.
constexpr int kIconCount = static_cast<int>(Icon::Bolt) + 1;

}  // namespace

const std::vector<IconPiece>& iconPieces(Icon icon) {
    // Filled once, on the first call, and never changed afterwards, so a returned reference stays
    // good until the program shuts down.
    static const std::array<Pieces, kIconCount> all = [] {
        std::array<Pieces, kIconCount> a;
        for (int i = 0; i < kIconCount; ++i)
            a[static_cast<std::size_t>(i)] = build(static_cast<Icon>(i));
        return a;
    }();
    static const Pieces none;
    const int i = static_cast<int>(icon);
    // Values outside the table get the shared empty list instead of an index past the array.
    return i >= 0 && i < kIconCount ? all[static_cast<std::size_t>(i)] : none;
}

}  // namespace sl::desktop
