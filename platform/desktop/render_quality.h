#pragma once

#include <optional>
#include <string_view>

namespace sl::desktop {

// How much the world renderer does per frame:
//   Low     flat lit primitives, no shadows, no textures: the cheapest look;
//   Medium  sun shadows (one fitted map, redrawn every other frame), textured surfaces, contact
//           shade, lasting marks (bullet holes, blood, smoke, spent cases);
//   High    a larger shadow map redrawn every frame, four soft taps, a wider shadowed distance.
enum class Quality { Low, Medium, High };

// The progress store's key of the chosen quality (0, 1, 2). Absent: picked on the first run
// from the frame rate, then kept.
inline constexpr const char* kQualityKey = "Render_Quality";

std::optional<Quality> parseQuality(std::string_view name);
const char* qualityName(Quality quality);
// A stored number back to a quality; out of range gives nothing.
std::optional<Quality> qualityFromIndex(int index);

// The quality a first run settles on, from frames per second measured at medium: medium when
// it holds a smooth frame rate, low otherwise, high when there is plenty to spare.
Quality qualityForFrameRate(float fpsAtMedium);

// Times the first frames of a first run and settles the quality once: the first few frames
// (shaders compiling, the world loading) are left out, the next ones averaged.
class QualityPicker {
public:
    static constexpr int kWarmUpFrames = 20;
    static constexpr int kMeasuredFrames = 90;

    // A drawn frame of `seconds`; the choice once enough frames are in, then nothing more.
    std::optional<Quality> frame(double seconds);
    bool done() const { return done_; }

private:
    int frames_ = 0;
    double total_ = 0;
    bool done_ = false;
};

}  // namespace sl::desktop
