/*
 * Clips are sorted and frozen by add(); each frame tick then moves the playing one on, first
 * firing the events it passes and then posing the targets at the new time. start() poses time 0
 * and fires the events there, advance() covers the time after it, and finish() ends or holds the
 * clip. Handlers may call back into the player, so starts, stops and ends without a hold bump
 * generation_, and fireEvents() compares it to learn that its clip is no longer the one to go on
 * with.
 */
#include "platform/media/animation_player.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace sl {
namespace {

template <class V>
void sortKeys(std::vector<Keyframe<V>>& keys) {
    // Stable, so keys sharing a time keep the order they were given in. Two keys at time 1 thus
    // make a jump: the first is approached from before, the second applies from 1 on.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe<V>& a, const Keyframe<V>& b) { return a.time < b.time; });
}

// Linear between keys, held outside them.
template <class V>
V valueAt(const std::vector<Keyframe<V>>& keys, float t) {
    // Needs at least one key, which sample() checks. The two early returns leave t strictly inside
    // the keys, so `next` is never the end and `prev` always exists.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float time, const Keyframe<V>& k) { return time < k.time; });
    auto prev = next - 1;
    float span = next->time - prev->time;
    // With keys at 1 and 3, t = 1.5 gives f = 0.5 / 2 = 0.25, a quarter of the way to the later
    // value.
    float f = span > 0 ? (t - prev->time) / span : 1.0f;
    return lerp(prev->value, next->value, f);
}

bool activeAt(const std::vector<Keyframe<bool>>& keys, float t) {
    // The first key's value also holds before its time, so a track whose only key is `true` at 0.5
    // switches its target on from 0.
    bool value = keys.front().value;
    for (const auto& k : keys) {
        if (k.time > t) break;
        value = k.value;
    }
    return value;
}

}  // namespace

void AnimationPlayer::add(AnimationClip clip) {
    for (auto& track : clip.vec3Tracks)
        sortKeys(track.keys);
    for (auto& track : clip.colorTracks)
        sortKeys(track.keys);
    for (auto& track : clip.activeTracks)
        sortKeys(track.keys);
    std::stable_sort(
        clip.events.begin(), clip.events.end(),
        [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    clip.length = std::max(clip.length, 0.0f);
    auto made = std::make_shared<const AnimationClip>(std::move(clip));
    for (auto& c : clips_) {
        // Replacing swaps the pointer only: a clip being played goes on with its old keys until it
        // is started again, and the new one keeps the old place in the list.
        if (c->name == made->name) {
            c = made;
            return;
        }
    }
    clips_.push_back(made);
}

bool AnimationPlayer::hasClip(std::string_view name) const {
    return find(name) != nullptr;
}

AnimationPlayer::ClipRef AnimationPlayer::find(std::string_view name) const {
    for (const auto& c : clips_)
        if (c->name == name) return c;
    return nullptr;
}

bool AnimationPlayer::play() {
    if (!defaultClip.empty()) return play(defaultClip);
    if (clips_.empty()) {
        warnOnce("no clips to play");
        return false;
    }
    // The clip added first stands in for a missing default.
    return play(clips_.front()->name);
}

bool AnimationPlayer::play(std::string_view name) {
    // A held clip still counts as playing here, while one that ended has cleared playing_ and so
    // starts over.
    if (playing_ && current_ == name) return true;
    return playFromStart(name);
}

bool AnimationPlayer::playFromStart(std::string_view name) {
    ClipRef clip = find(name);
    if (!clip) {
        warnOnce("no clip named \"" + std::string(name) + "\"");
        return false;
    }
    start(clip);
    return true;
}

void AnimationPlayer::stop() {
    playing_.reset();
    holding_ = false;
    // Tells a fireEvents() loop further up the stack to give up its remaining events. current_ and
    // time_ keep their last values.
    ++generation_;
}

bool AnimationPlayer::isPlaying(std::string_view name) const {
    return playing_ && (name.empty() || name == current_);
}

Event<>& AnimationPlayer::onEvent(std::string_view name) {
    auto it = namedEvents_.find(name);
    if (it == namedEvents_.end())
        it = namedEvents_.emplace(std::string(name), std::make_unique<Event<>>()).first;
    // The event sits behind a pointer in a map, so this reference stays good while other names are
    // added.
    return *it->second;
}

void AnimationPlayer::start(const ClipRef& clip) {
    playing_ = clip;
    current_ = clip->name;
    time_ = 0;
    holding_ = false;
    std::uint64_t mine = ++generation_;
    sample(*clip, 0);
    // Events at exactly 0 need this call, since advance() leaves out the time it starts from. If a
    // handler changed the clip, the state now belongs to that change and must be left alone.
    if (!fireEvents(*clip, 0, 0, true) || generation_ != mine) return;
    if (clip->length <= 0) finish(*clip);
}

void AnimationPlayer::advance(float seconds) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // steps.
    if (!playing_ || holding_ || !(seconds > 0)) return;
    ClipRef clip = playing_;  // a handler may replace or stop it
    const float length = clip->length;
    float from = time_, to = time_ + seconds;

    if (clip->loop && length > 0) {
        // Each new round fires the events at 0 again. A frame far longer than the clip
        // wraps a bounded number of times.
        bool includeFrom = false;
        // With length 1, time 0.8 and a step of 1.5, `to` is 2.3: events fire in (0.8, 1], then
        // [0, 1], then [0, 0.3], and the clip stands at 0.3.
        for (int wraps = 0; to >= length && wraps < 64; ++wraps) {
            if (!fireEvents(*clip, from, length, includeFrom)) return;
            from = 0;
            to -= length;
            includeFrom = true;
        }
        // Matters only when the wrap limit was hit: the rounds left over are dropped without
        // firing their events.
        to = std::fmod(to, length);
        if (!fireEvents(*clip, from, to, includeFrom)) return;
        time_ = to;
        sample(*clip, time_);
        return;
    }
    // Events placed after the length of the clip are therefore never reached.
    to = std::min(to, length);
    if (!fireEvents(*clip, from, to, false)) return;
    // Stored only after the handlers ran undisturbed; a handler that restarted a clip has already
    // set time_ for it.
    time_ = to;
    sample(*clip, time_);
    if (time_ >= length) finish(*clip);
}

void AnimationPlayer::finish(const AnimationClip& clip) {
    if (clip.holdAtEnd) {
        holding_ = true;
    } else {
        // Cleared before clipEnded is raised, so a handler can play the same name again and get a
        // fresh start. A held clip keeps playing_, and advance() then returns early, so its end is
        // reported once.
        playing_.reset();
        ++generation_;
    }
    Engine& e = engine();
    std::string name = clip.name;
    clipEnded.invokeEach([&](auto&& run) { e.guard(this, "clipEnded", run); }, name);
}

bool AnimationPlayer::fireEvents(const AnimationClip& clip, float from, float to,
                                 bool includeFrom) {
    std::uint64_t mine = generation_;
    Engine& e = engine();
    for (const AnimationEvent& ev : clip.events) {
        bool due = (includeFrom ? ev.time >= from : ev.time > from) && ev.time <= to;
        if (!due) continue;
        if (ev.call) e.guard(this, "animation event", ev.call);
        if (!ev.name.empty()) {
            Event<>& named = onEvent(ev.name);
            named.invokeEach([&](auto&& run) { e.guard(this, "animation event", run); });
        }
        // Checked after both the callback and the named handlers, so one event is delivered whole
        // even if its callback stops the clip; only later events are dropped.
        if (generation_ != mine) return false;
    }
    return true;
}

void AnimationPlayer::sample(const AnimationClip& clip, float t) {
    for (const Vec3Track& track : clip.vec3Tracks) {
        SceneObject* o = target(track.path);
        // Keyless tracks must be skipped because valueAt() and activeAt() read the first key
        // unchecked.
        if (!o || track.keys.empty()) continue;
        Vec3 v = valueAt(track.keys, t);
        if (track.property == Vec3Track::Property::LocalScale) {
            o->transform().setLocalScale(v);
        } else {
            o->transform().setLocalPosition(v);
        }
    }
    for (const ColorTrack& track : clip.colorTracks) {
        SceneObject* o = target(track.path);
        if (!o || track.keys.empty()) continue;
        Color c = valueAt(track.keys, t);
        if (Image* image = o->getComponent<Image>()) {
            image->color = c;
        } else if (Text* text = o->getComponent<Text>()) {
            text->color = c;
        }
    }
    for (const ActiveTrack& track : clip.activeTracks) {
        SceneObject* o = target(track.path);
        if (!o || track.keys.empty()) continue;
        bool active = activeAt(track.keys, t);
        // Touches the object only on a real change, as this runs every frame.
        if (o->activeSelf() != active) o->setActive(active);
    }
}

SceneObject* AnimationPlayer::target(const std::string& path) {
    if (path.empty()) return &object();
    SceneObject* o = object().find(path);
    if (!o) warnOnce("no child \"" + path + "\" to animate");
    return o;
}

void AnimationPlayer::warnOnce(const std::string& what) {
    // The whole message is the key, so each missing clip or child is reported once per player
    // instead of every frame.
    if (!warned_.insert(what).second) return;
    Log::warning("AnimationPlayer " + object().path() + ": " + what);
}

void AnimationPlayer::firstFrame() {
    if (playAutomatically) play();
}

void AnimationPlayer::frameTick() {
    const Clock& clock = engine().clock();
    advance(unscaledTime ? clock.unscaledDeltaTime : clock.deltaTime);
}

}  // namespace sl
