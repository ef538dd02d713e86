/*
 * Paints small tiling textures from arithmetic alone, so equal arguments give equal bytes. A
 * surface selects a pattern, which is evaluated once per texel into a brightness and a height. The
 * height differences between neighbours then become normal tilts, packed beside the brightness,
 * and the result is halved repeatedly into a mip chain. Randomness comes from hashing integer
 * coordinates with a seed, so no generator state is carried from texel to texel.
 */
#include "platform/desktop/material_textures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/desktop/bit_mix.h"

namespace sl::desktop {
namespace {

using Surface = MeshRenderer::Surface;

// Each input has its own multiplier, so swapping x and y gives a different number. Unsigned
// overflow wraps by definition, so large seeds are fine.
std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    return mixBits(seed * 0x9e3779b9u ^ x * 0x85ebca6bu ^ y * 0xc2b2ae35u);
}

// Keeps the low 24 bits, which a float holds exactly, so the result runs from 0 to 1 with both
// ends possible.
float unit(std::uint32_t h) {
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

// Value noise on a lattice of `cells` per repeat, wrapping so the texture tiles.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : seed_(seed) {}
    float value(float u, float v, int cells, std::uint32_t octaveSeed = 0) const {
        // With u = 0.9 and 4 cells, x is 3.6: the left corner is 3, the right corner 4 wraps to 0,
        // and the blend 0.6 is smoothed to 0.648.
        const float x = u * cells, y = v * cells;
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const float fx = smooth(x - x0), fy = smooth(y - y0);
        auto at = [&](int i, int j) {
            // The remainder of a negative number is negative in C++, hence the second step: -1
            // with 4 cells gives -1, then 3.
            const auto wi = static_cast<std::uint32_t>(((i % cells) + cells) % cells);
            const auto wj = static_cast<std::uint32_t>(((j % cells) + cells) % cells);
            return unit(hash(wi, wj, seed_ + octaveSeed));
        };
        const float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
        return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
    }
    // Octaves from `cells` upwards, 0..1.
    float fbm(float u, float v, int cells, int octaves) const {
        // Each octave doubles the cell count, which stays whole, so every octave still wraps at
        // the edge of the repeat. The weights halve: three octaves sum to 0.875, and dividing by
        // that brings the result back to 0..1. At least one octave is needed, or this divides zero
        // by zero.
        float sum = 0, weight = 0.5f, total = 0;
        for (int o = 0; o < octaves; ++o) {
            sum += value(u, v, cells << o, static_cast<std::uint32_t>(o) * 7919u) * weight;
            total += weight;
            weight *= 0.5f;
        }
        return sum / total;
    }
    // A fresh random number per texel (grain, speckles).
    float grain(int x, int y) const {
        // The altered seed keeps the grain from repeating the lattice numbers that value() draws
        // at the same coordinates.
        return unit(hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                         seed_ ^ 0xa5a5a5a5u));
    }

private:
    // The slope is zero at 0 and at 1, so neighbouring cells meet without a crease.
    static float smooth(float t) { return t * t * (3 - 2 * t); }
    std::uint32_t seed_;
};

// Brightness (1 = base colour) and height (0..1) of one texel.
struct Texel {
    float shade = 1;
    float height = 0.5f;
};

using Pattern = std::function<Texel(float u, float v, int x, int y)>;

Pattern concrete(const Noise& n) {
    return [&n](float u, float v, int x, int y) {
        const float f = n.fbm(u, v, 4, 4);
        // About one texel in 250 becomes a pit, both darker and lower. Only differences of height
        // are used later, so its absolute level does not matter.
        const float pit = n.grain(x, y) > 0.996f ? 0.1f : 0.0f;
        return Texel{0.85f + 0.25f * f - pit, f * 0.6f - pit * 2.0f};
    };
}

Pattern brick(const Noise& n, int size) {
    return [&n, size](float u, float v, int x, int y) {
        // Eight courses and four bricks a course per repeat, every other course offset.
        constexpr int kCourses = 8, kBricks = 4;
        const float row = v * kCourses;
        const int course = static_cast<int>(row);
        const float col = u * kBricks + (course % 2 ? 0.5f : 0.0f);
        const int brickIndex = static_cast<int>(std::floor(col));
        const float bu = col - std::floor(col), bv = row - static_cast<float>(course);
        const float mortar = 1.5f / static_cast<float>(size) * kCourses;  // a texel and a half
        // The joint is equally thick both ways. At size 128 a course is 16 texels high and a brick
        // 32 wide, so mortar is 0.094 of a course and half that figure is the same 1.5 texels of a
        // brick.
        const bool joint = bv < mortar || bu < mortar * 0.5f;
        if (joint) return Texel{1.25f + 0.1f * n.grain(x, y), 0.1f};
        // In an offset course the last half brick has index 4, which wraps to 0. It thus gets the
        // tint of the half at the other edge, and the two read as one brick across the repeat.
        const float tint = unit(hash(static_cast<std::uint32_t>(brickIndex % kBricks),
                                     static_cast<std::uint32_t>(course), 77u)) *
                           0.25f;
        const float f = n.fbm(u, v, 16, 2);
        return Texel{0.85f + tint + 0.15f * (f - 0.5f), 0.8f + 0.2f * f};
    };
}

Pattern plaster(const Noise& n) {
    return [&n](float u, float v, int x, int y) {
        const float blotch = n.fbm(u, v, 2, 3);
        const float g = n.grain(x, y);
        // Multiplying grain by blotch makes the brighter patches rougher than the dark ones.
        return Texel{0.9f + 0.18f * blotch + 0.05f * (g - 0.5f), 0.5f + 0.3f * g * blotch};
    };
}

Pattern dirt(const Noise& n) {
    return [&n](float u, float v, int x, int y) {
        const float f = n.fbm(u, v, 4, 5);
        // Lattice noise instead of grain makes pebbles several texels wide at the default size,
        // where a cell is 4 texels.
        const float stone = n.value(u, v, 32, 99u);
        const bool pebble = stone > 0.85f;
        return Texel{0.85f + 0.25f * f + (pebble ? 0.06f : 0.0f) - 0.06f * n.grain(x, y),
                     f * 0.7f + (pebble ? 0.25f : 0.0f)};
    };
}

Pattern grass(const Noise& n) {
    return [&n](float u, float v, int x, int y) {
        const float patch = n.fbm(u, v, 3, 3);
        const float blade = n.grain(x, y);
        // The raw grain serves as height, so neighbouring texels differ sharply and the normals
        // look ruffled.
        return Texel{0.72f + 0.35f * patch + 0.25f * (blade - 0.5f), blade};
    };
}

Pattern asphalt(const Noise& n) {
    return [&n](float u, float v, int x, int y) {
        const float g = n.grain(x, y);
        const float wear = n.fbm(u, v, 3, 3);
        // About 7 texels in 100 are pale chips; they change only the brightness.
        const float chip = g > 0.93f ? 0.25f : 0.0f;
        // A thin crack where a coarse noise crosses its middle.
        const float crack = std::abs(n.value(u, v, 5, 31u) - 0.5f) < 0.006f ? 0.2f : 0.0f;
        return Texel{0.85f + 0.25f * wear + chip - crack, 0.4f + 0.3f * g - crack};
    };
}

Pattern wood(const Noise& n, int size) {
    return [&n, size](float u, float v, int x, int y) {
        // Four planks across v; grain along u.
        constexpr int kPlanks = 4;
        const float pv = v * kPlanks;
        const int plank = static_cast<int>(pv);
        const float within = pv - static_cast<float>(plank);
        if (within < 1.5f / static_cast<float>(size) * kPlanks) return Texel{0.55f, 0.0f};
        // Seeding by plank gives each one its own bend in the grain; otherwise the rings would
        // follow one shared distortion over all four.
        const float warp = n.value(u, v, 4, static_cast<std::uint32_t>(plank) * 13u) * 6.0f;
        // The sine repeats every 2 units of its bracket, so 18 across a plank makes nine rings
        // before the warp shifts them.
        const float ring = 0.5f + 0.5f * std::sin((within * 18.0f + warp) * 3.14159f);
        const float tint = unit(hash(static_cast<std::uint32_t>(plank), 3u, 5u)) * 0.2f;
        return Texel{0.82f + tint + 0.18f * ring - 0.05f * n.grain(x, y), 0.6f + 0.2f * ring};
    };
}

Pattern metal(const Noise& n, int size) {
    return [&n, size](float u, float v, int x, int y) {
        // Brushed along u; a panel seam round the repeat with rivets along it.
        const float brush = n.value(u * 0.25f, v, 64, 17u);
        const float edge = 2.0f / static_cast<float>(size);
        // Only the low edges are drawn: the next repeat supplies the other two sides of the panel.
        const bool seam = u < edge || v < edge;
        // The remainder of v restarts every 0.125, giving eight rivets per repeat, each of radius
        // 0.02, or about 2.5 texels at size 128.
        const float du = u - 0.06f, dv = std::fmod(v, 0.125f) - 0.0625f;
        const bool rivet = du * du + dv * dv < 0.0004f;
        const float rust = n.fbm(u, v, 4, 3) > 0.72f ? 0.15f : 0.0f;
        if (seam) return Texel{0.6f, 0.0f};
        if (rivet) return Texel{1.2f, 1.0f};
        return Texel{0.92f + 0.12f * brush - rust - 0.03f * n.grain(x, y), 0.5f + 0.1f * brush};
    };
}

Pattern cloth(const Noise& n) {
    return [&n](float u, float v, int x, int y) {
        // Camouflage: three tones of the base from a thresholded noise, over a fine weave.
        const float f = n.fbm(u, v, 3, 3);
        const float tone = f < 0.42f ? 0.7f : f < 0.58f ? 1.0f : 1.28f;
        // Threads two texels wide: a one-texel checker would have no slope to tilt a normal.
        const float weave = ((x / 2 + y / 2) % 2) ? 0.04f : -0.04f;
        return Texel{tone + weave, 0.3f * tone + weave * 3.0f};
    };
}

Pattern skin(const Noise& n) {
    return [&n](float u, float v, int x, int y) {
        const float f = n.fbm(u, v, 4, 3);
        return Texel{0.92f + 0.16f * f + 0.03f * (n.grain(x, y) - 0.5f), f * 0.4f};
    };
}

Pattern patternOf(Surface s, const Noise& n, int size) {
    switch (s) {
        case Surface::Concrete:
            return concrete(n);
        case Surface::Brick:
            return brick(n, size);
        case Surface::Plaster:
            return plaster(n);
        case Surface::Dirt:
            return dirt(n);
        case Surface::Grass:
            return grass(n);
        case Surface::Asphalt:
            return asphalt(n);
        case Surface::Wood:
            return wood(n, size);
        case Surface::Metal:
            return metal(n, size);
        case Surface::Cloth:
            return cloth(n);
        case Surface::Skin:
            return skin(n);
        case Surface::Plain:
            break;
    }
    // Reached by Plain and by any value outside the enumeration: constant brightness and height,
    // hence no tilt.
    return [](float, float, int, int) { return Texel{}; };
}

// A neutral 0.5 becomes 127.5, which lround takes away from zero to 128, the value meaning
// unchanged or flat. The clamp must precede the narrowing cast, or values out of range would wrap.
std::uint8_t byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0f), 0L, 255L));
}

// Averages each 2 x 2 block per channel. `size` must be even, or the last row and column would be
// dropped; adding 2 rounds to nearest, so a sum of 10 gives 3 rather than 2.
std::vector<std::uint8_t> halve(const std::vector<std::uint8_t>& level, int size) {
    const int half = size / 2;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(half) * half * 4);
    for (int y = 0; y < half; ++y) {
        for (int x = 0; x < half; ++x) {
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum +=
                            level[((static_cast<std::size_t>(2 * y + dy) * size) + 2 * x + dx) * 4 +
                                  c];
                out[(static_cast<std::size_t>(y) * half + x) * 4 + c] =
                    static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

}  // namespace

// Together with the pattern this sets real sizes: brick has eight courses and four bricks in 2
// metres, so a brick is 0.5 by 0.25.
float surfaceTile(Surface surface) {
    switch (surface) {
        case Surface::Brick:
            return 2.0f;
        case Surface::Wood:
            return 1.2f;
        case Surface::Metal:
            return 1.5f;
        case Surface::Cloth:
            return 0.6f;
        case Surface::Skin:
            return 0.4f;
        case Surface::Grass:
        case Surface::Dirt:
            return 3.0f;
        default:
            return 4.0f;
    }
}

SurfaceTexture makeSurfaceTexture(Surface surface, std::uint32_t seed, int size) {
    // Powers of two only, so that every mip halves evenly.
    int s = 1;
    // Rounds up, so 100 becomes 128, while zero or less gives 1 and anything above 1024 gives
    // 1024.
    while (s < std::clamp(size, 1, 1024))
        s *= 2;
    SurfaceTexture t;
    t.size = s;
    // Adding the surface number gives surfaces sharing a seed different noise. The pattern keeps a
    // reference to this object, so it must live until the last texel is evaluated.
    const Noise noise(seed * 31u + static_cast<std::uint32_t>(surface));
    const Pattern pattern = patternOf(surface, noise, s);
    std::vector<Texel> texels(static_cast<std::size_t>(s) * s);
    // Sampling at texel centres keeps u and v strictly between 0 and 1, so course and plank
    // numbers stay in range.
    for (int y = 0; y < s; ++y)
        for (int x = 0; x < s; ++x)
            texels[static_cast<std::size_t>(y) * s + x] =
                pattern((x + 0.5f) / s, (y + 0.5f) / s, x, y);

    std::vector<std::uint8_t> base(texels.size() * 4);
    // Wrapping the coordinates makes the tilt at one edge account for the texels at the opposite
    // edge, so the lighting shows no seam between repeats.
    auto heightAt = [&](int x, int y) {
        return texels[static_cast<std::size_t>((y + s) % s) * s + (x + s) % s].height;
    };
    constexpr float kBump = 2.5f;  // how far a height step tilts the normal
    for (int y = 0; y < s; ++y) {
        for (int x = 0; x < s; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * s + x;
            // The difference spans two texels and skips the middle one. A rise of 0.2 gives 0.5,
            // stored as 0.25, byte 64: rising height goes below 128. Differences of 0.4 or more
            // saturate.
            const float du = (heightAt(x + 1, y) - heightAt(x - 1, y)) * kBump;
            const float dv = (heightAt(x, y + 1) - heightAt(x, y - 1)) * kBump;
            // Halving leaves room for brightness up to 2, with 1 landing on 128.
            base[i * 4 + 0] = byte(texels[i].shade * 0.5f);
            base[i * 4 + 1] = byte(0.5f - std::clamp(du, -1.0f, 1.0f) * 0.5f);
            base[i * 4 + 2] = byte(0.5f - std::clamp(dv, -1.0f, 1.0f) * 0.5f);
            base[i * 4 + 3] = 255;
        }
    }
    t.levels.push_back(std::move(base));
    // `level` is the size of the last level pushed, so both must advance together. Size 128 ends
    // with eight levels; size 1 skips the loop.
    for (int level = s; level > 1; level /= 2)
        t.levels.push_back(halve(t.levels.back(), level));
    return t;
}

}  // namespace sl::desktop
