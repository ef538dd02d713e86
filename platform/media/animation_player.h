#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/media/animation_clip.h"

namespace sl {

// Plays named clips on its object and its children, one clip at a time, advanced in its frame
// tick by scaled time (or real time with `unscaledTime`, for menus shown while paused).
class AnimationPlayer : public Component {
public:
    std::string defaultClip;
    bool playAutomatically = false;  // play the default clip on the first frame
    bool unscaledTime = false;
    Event<const std::string&> clipEnded;

    // Adds or replaces a clip by its name.
    void add(AnimationClip clip);
    bool hasClip(std::string_view name) const;

    // The default clip. Returns whether a clip started or is playing.
    bool play();
    // Asking for the clip that is playing lets it go on; any other clip starts from the
    // beginning. An unknown name is logged once and changes nothing.
    bool play(std::string_view name);
    // Starts the clip from the beginning even when it is playing.
    bool playFromStart(std::string_view name);
    // Stops where it is; the pose stays.
    void stop();
    // Whether `name` (or, empty, any clip) is playing.
    bool isPlaying(std::string_view name = {}) const;
    const std::string& currentClip() const { return current_; }
    float currentTime() const { return time_; }

    // The event raised when a clip passes an event key of that name.
    Event<>& onEvent(std::string_view name);

    // Moves the playing clip on by `seconds` (the frame tick does this).
    void advance(float seconds);

protected:
    void firstFrame() override;
    void frameTick() override;

private:
    using ClipRef = std::shared_ptr<const AnimationClip>;
    ClipRef find(std::string_view name) const;
    void start(const ClipRef& clip);
    void sample(const AnimationClip& clip, float t);
    // Fires the events in (from, to], or [from, to] with includeFrom. Returns false when a
    // handler started or stopped a clip, which ends this advance.
    bool fireEvents(const AnimationClip& clip, float from, float to, bool includeFrom);
    void finish(const AnimationClip& clip);
    SceneObject* target(const std::string& path);
    void warnOnce(const std::string& what);

    std::vector<ClipRef> clips_;
    ClipRef playing_;  // the clip being played (kept alive if replaced meanwhile)
    std::string current_;
    float time_ = 0;
    bool holding_ = false;          // a holdAtEnd clip that has reached its end
    std::uint64_t generation_ = 0;  // changes whenever a clip starts or stops
    std::map<std::string, std::unique_ptr<Event<>>, std::less<>> namedEvents_;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace sl
