#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace sl {

template <class V>
struct Keyframe {
    float time = 0;
    V value{};
};

// A track drives one property of the player's object (empty path) or of a descendant
// ("Panel/Icon"). Values are interpolated linearly between keys and held before the first
// and after the last; the active flag switches at its keys.
struct Vec3Track {
    enum class Property { LocalScale, LocalPosition };
    std::string path;
    Property property = Property::LocalScale;
    std::vector<Keyframe<Vec3>> keys;
};
// The colour of the Image, or else the Text, on the target.
struct ColorTrack {
    std::string path;
    std::vector<Keyframe<Color>> keys;
};
struct ActiveTrack {
    std::string path;
    std::vector<Keyframe<bool>> keys;
};

// Called when playback passes `time`. A named event is also raised on the player's
// onEvent(name), which scenes bind handlers to.
struct AnimationEvent {
    float time = 0;
    std::string name;
    std::function<void()> call;
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    // A clip that does not loop ends at its length and keeps its last pose. With holdAtEnd it
    // goes on playing its last frame instead, so asking for it again does not restart it.
    bool holdAtEnd = false;

    std::vector<Vec3Track> vec3Tracks;
    std::vector<ColorTrack> colorTracks;
    std::vector<ActiveTrack> activeTracks;
    std::vector<AnimationEvent> events;

    AnimationClip& scaleKeys(std::string path, std::vector<Keyframe<Vec3>> keys);
    AnimationClip& positionKeys(std::string path, std::vector<Keyframe<Vec3>> keys);
    AnimationClip& colorKeys(std::string path, std::vector<Keyframe<Color>> keys);
    AnimationClip& activeKeys(std::string path, std::vector<Keyframe<bool>> keys);
    AnimationClip& event(float time, std::string name, std::function<void()> call = {});

    // The player's object scales from `from` to `to` over `seconds`, and holds there.
    static AnimationClip scaleTo(std::string name, Vec3 from, Vec3 to, float seconds);
    // From `from` to `to` and back within `seconds`.
    static AnimationClip scalePulse(std::string name, Vec3 from, Vec3 to, float seconds,
                                    bool loop = false);
    // The colour of the target's Image or Text fades over `seconds`.
    static AnimationClip colorFade(std::string name, std::string path, Color from, Color to,
                                   float seconds);
};

}  // namespace sl
