/*
 * Moves a transform's scale or position to a target over time. The static Tween calls find the
 * engine's TweenRunner and queue a Tweening there; once a frame lateFrame passes the clock's
 * deltas to advance, which writes the eased values and then raises completion. Cancelling only
 * sets a flag on the shared Tweening, so a caller holding the TweenRef can do it too, and the
 * runner drops flagged entries when it next sweeps its list.
 */
#include "platform/media/tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

namespace sl {

float Tween::eased(Ease ease, float t) {
    t = clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        // Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::OutCubic:
            return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::OutQuad:
            break;
    }
    return 1 - (1 - t) * (1 - t);
}

TweenRef Tween::scale(Transform& transform, Vec3 target, float seconds,
                      std::function<void()> onComplete, Ease ease) {
    return transform.object().engine().service<TweenRunner>().add(
        transform, Tweening::Property::LocalScale, target, seconds, std::move(onComplete), ease);
}

TweenRef Tween::moveLocal(Transform& transform, Vec3 target, float seconds,
                          std::function<void()> onComplete, Ease ease) {
    return transform.object().engine().service<TweenRunner>().add(
        transform, Tweening::Property::LocalPosition, target, seconds, std::move(onComplete), ease);
}

void Tween::cancel(Transform& transform) {
    // No runner means no tween was ever queued on it, so there is nothing to cancel.
    if (auto* runner = transform.object().engine().findService<TweenRunner>())
        runner->cancel(transform);
}

TweenRef TweenRunner::add(Transform& transform, Tweening::Property property, Vec3 target,
                          float seconds, std::function<void()> onComplete, Ease ease) {
    SceneObject* object = &transform.object();
    for (auto& t : tweens_) {
        // Matched on object and property together, so a scale tween and a position tween can run
        // side by side on one object.
        if (t->object.get() == object && t->property == property) t->cancel();
    }
    std::erase_if(tweens_, [](const TweenRef& t) { return t->cancelled(); });

    auto tween = std::make_shared<Tweening>();
    tween->object = object;
    tween->property = property;
    // Starts from the transform's present value, so replacing a half-finished tween carries on
    // from where that one got to without a jump.
    tween->from = property == Tweening::Property::LocalScale ? transform.localScale()
                                                             : transform.localPosition();
    tween->to = target;
    // NaN has to be caught first: std::max would pass it through, and elapsed >= NaN is never
    // true, so the tween would never finish.
    tween->duration = std::isnan(seconds) ? 0.0f : std::max(seconds, 0.0f);
    tween->ease = ease;
    tween->onComplete = std::move(onComplete);
    // A tween of no length lands at once; it still completes in the next update.
    if (tween->duration == 0) apply(*tween, target);
    tweens_.push_back(tween);
    return tween;
}

void TweenRunner::cancel(const Transform& transform) {
    for (auto& t : tweens_) {
        if (t->object.get() == &transform.object()) t->cancel();
    }
    std::erase_if(tweens_, [](const TweenRef& t) { return t->cancelled(); });
}

void TweenRunner::apply(Tweening& tween, Vec3 value) {
    Transform& t = tween.object->transform();
    if (tween.property == Tweening::Property::LocalScale) {
        t.setLocalScale(value);
    } else {
        t.setLocalPosition(value);
    }
}

void TweenRunner::advance(float scaledSeconds, float unscaledSeconds) {
    // Holds its own references, so finished tweens outlive their removal from tweens_ and handlers
    // can change that list while this one is being walked.
    std::vector<TweenRef> finished;
    for (auto& tw : tweens_) {
        if (tw->cancelled() || !tw->object) continue;  // dropped below, without completing
        tw->elapsed += tw->unscaled ? unscaledSeconds : scaledSeconds;
        // A zero duration ends here on its first update, before the division below could see it.
        if (tw->elapsed >= tw->duration) {
            apply(*tw, tw->to);  // exactly the target, whatever the easing's rounding
            tw->done_ = true;
            finished.push_back(tw);
        } else {
            apply(*tw, lerp(tw->from, tw->to, Tween::eased(tw->ease, tw->elapsed / tw->duration)));
        }
    }
    std::erase_if(tweens_,
                  [](const TweenRef& t) { return t->done() || t->cancelled() || !t->object; });

    // Completion handlers may start new tweens; those run from the next update.
    for (auto& tw : finished) {
        if (tw->onComplete) engine_.guard(nullptr, "tween completed", tw->onComplete);
        tw->completed.invokeEach(
            [&](auto&& run) { engine_.guard(nullptr, "tween completed", run); });
    }
}

void TweenRunner::lateFrame() {
    const Clock& clock = engine_.clock();
    advance(clock.deltaTime, clock.unscaledDeltaTime);
}

}  // namespace sl
