/*
 * Builds animation clips out of keyed tracks and timed events. Each adding method appends and
 * returns the clip itself, so calls can be chained; none of them merges tracks with the same path,
 * sorts keys or changes `length`. The three ready-made clips set `length` first, as their last key
 * is placed from it.
 */
#include "platform/media/animation_clip.h"

#include <algorithm>

namespace sl {

AnimationClip& AnimationClip::scaleKeys(std::string path, std::vector<Keyframe<Vec3>> keys) {
    vec3Tracks.push_back({std::move(path), Vec3Track::Property::LocalScale, std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::positionKeys(std::string path, std::vector<Keyframe<Vec3>> keys) {
    vec3Tracks.push_back({std::move(path), Vec3Track::Property::LocalPosition, std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::colorKeys(std::string path, std::vector<Keyframe<Color>> keys) {
    colorTracks.push_back({std::move(path), std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::activeKeys(std::string path, std::vector<Keyframe<bool>> keys) {
    activeTracks.push_back({std::move(path), std::move(keys)});
    return *this;
}

AnimationClip& AnimationClip::event(float time, std::string name, std::function<void()> call) {
    events.push_back({time, std::move(name), std::move(call)});
    return *this;
}

AnimationClip AnimationClip::scaleTo(std::string name, Vec3 from, Vec3 to, float seconds) {
    AnimationClip clip;
    clip.name = std::move(name);
    // A negative duration becomes 0, which puts both keys at time 0.
    clip.length = std::max(seconds, 0.0f);
    clip.holdAtEnd = true;
    clip.scaleKeys("", {{0, from}, {clip.length, to}});
    return clip;
}

AnimationClip AnimationClip::scalePulse(std::string name, Vec3 from, Vec3 to, float seconds,
                                        bool loop) {
    AnimationClip clip;
    clip.name = std::move(name);
    clip.length = std::max(seconds, 0.0f);
    clip.loop = loop;
    // For 0.4 seconds the keys fall at 0, 0.2 and 0.4; the last equals the first, so a loop joins
    // without a jump.
    clip.scaleKeys("", {{0, from}, {clip.length * 0.5f, to}, {clip.length, from}});
    return clip;
}

AnimationClip AnimationClip::colorFade(std::string name, std::string path, Color from, Color to,
                                       float seconds) {
    AnimationClip clip;
    clip.name = std::move(name);
    clip.length = std::max(seconds, 0.0f);
    // holdAtEnd keeps its default here, unlike in scaleTo().
    clip.colorKeys(std::move(path), {{0, from}, {clip.length, to}});
    return clip;
}

}  // namespace sl
