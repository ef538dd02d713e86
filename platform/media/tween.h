#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/service.h"

namespace sl {

class Engine;
class SceneObject;
class Transform;

enum class Ease { Linear, OutQuad, InQuad, InOutQuad, OutCubic };

// One running tween. It lands exactly on its target at its duration, then raises `completed`
// (once, in the tween runner's update). A tween whose object is destroyed is dropped without
// completing.
struct Tweening {
    enum class Property { LocalScale, LocalPosition };
    Event<> completed;
    std::function<void()> onComplete;
    bool done() const { return done_; }
    void cancel() { cancelled_ = true; }
    bool cancelled() const { return cancelled_; }

    // Used by the runner.
    Ref<SceneObject> object;
    Property property = Property::LocalScale;
    Vec3 from, to;
    float duration = 0;
    float elapsed = 0;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool done_ = false;
    bool cancelled_ = false;
};
using TweenRef = std::shared_ptr<Tweening>;

// Tweens of transforms. A new tween of a property replaces the one already running on that
// transform (which then does not complete).
class Tween {
public:
    static TweenRef scale(Transform& transform, Vec3 target, float seconds,
                          std::function<void()> onComplete = {}, Ease ease = Ease::OutQuad);
    static TweenRef moveLocal(Transform& transform, Vec3 target, float seconds,
                              std::function<void()> onComplete = {}, Ease ease = Ease::OutQuad);
    // Stops the tweens of a transform without completing them.
    static void cancel(Transform& transform);

    static float eased(Ease ease, float t);
};

// Advances the tweens of one engine after the late pass: engine.service<TweenRunner>().
class TweenRunner : public Service {
public:
    explicit TweenRunner(Engine& engine) : engine_(engine) {}
    TweenRef add(Transform& transform, Tweening::Property property, Vec3 target, float seconds,
                 std::function<void()> onComplete, Ease ease);
    void cancel(const Transform& transform);
    std::size_t running() const { return tweens_.size(); }

    // Moves every tween on by the frame's scaled (or unscaled) time.
    void advance(float scaledSeconds, float unscaledSeconds);
    void lateFrame() override;

private:
    static void apply(Tweening& tween, Vec3 value);
    Engine& engine_;
    std::vector<TweenRef> tweens_;
};

}  // namespace sl
