/*
 * Keeps a component's enabled and resting flags and passes changes to its engine, which runs the
 * callbacks, tick lists and routines. A flag is changed before the engine is told, because the
 * engine reads it back to decide what to do. Named routines are kept as factories, in a table made
 * by the first registration.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/object.h"

namespace sl {

// The tick passes read the base's line, and a subclass's own fields start on the next.
static_assert(sizeof(Component) == 64);

Component::~Component() = default;

Transform& Component::transform() const {
    return object_->transform();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before activation only the flag changes; the engine reads it when it activates the
    // component.
    if (object_ && created_ && !removed_) engine().componentEnabledChanged(*this);
}

void Component::wake(unsigned char ticks) {
    // Only ticks now at rest count: resting 6 woken with 3 gives 2 and leaves 4.
    const unsigned char woken = resting_ & ticks;
    if (!woken) return;
    resting_ &= ~woken;
    if (engine_ && created_) engine_->componentWoke(*this, woken);
}

bool Component::isActiveAndEnabled() const {
    return created_ && enabled_ && !removed_ && object_ && object_->activeInHierarchy();
}

std::string Component::typeName() const {
    return demangle(typeid(*this).name());
}

void Component::startRoutine(Routine routine, std::string name) {
    engine().startRoutine(*this, std::move(routine), std::move(name));
}

void Component::registerRoutine(std::string name, std::function<Routine()> factory) {
    if (!namedRoutines_) namedRoutines_ = std::make_unique<RoutineTable>();
    (*namedRoutines_)[std::move(name)] = std::move(factory);
}

void Component::startRoutine(std::string_view name) {
    const auto it =
        namedRoutines_ ? namedRoutines_->find(std::string(name)) : RoutineTable::iterator();
    // Without a table the iterator is a placeholder, so the null test must come first.
    if (!namedRoutines_ || it == namedRoutines_->end()) {
        Log::error(typeName() + " on " + object().path() + " has no routine named \"" +
                   std::string(name) + "\"");
        return;
    }
    // Each start calls the factory for its Routine.
    engine().startRoutine(*this, it->second(), it->first);
}

// An empty name matches every routine of this component.
void Component::stopRoutine(std::string_view name) {
    engine().stopRoutines(*this, name);
}

void Component::stopAllRoutines() {
    engine().stopRoutines(*this);
}

int Component::runningRoutines() const {
    return engine().routineCount(*this);
}

}  // namespace sl
