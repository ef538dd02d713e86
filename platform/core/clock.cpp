/*
 * Forwards each call to the clock of the current engine, looked up anew every time, so results can
 * change when another engine becomes current.
 */
#include "platform/core/clock.h"

#include "platform/core/engine.h"

namespace sl {

float Time::deltaTime() {
    return Engine::current() ? Engine::current()->clock().deltaTime : 0;
}
float Time::unscaledDeltaTime() {
    return Engine::current() ? Engine::current()->clock().unscaledDeltaTime : 0;
}
double Time::time() {
    return Engine::current() ? Engine::current()->clock().time : 0;
}
double Time::unscaledTime() {
    return Engine::current() ? Engine::current()->clock().unscaledTime : 0;
}
// With no engine this gives 0.02, the clock's own default, rather than zero.
float Time::fixedDeltaTime() {
    return Engine::current() ? Engine::current()->clock().fixedDeltaTime : 0.02f;
}
float Time::timeScale() {
    return Engine::current() ? Engine::current()->clock().timeScale : 1;
}
// A negative scale is stored as 0; with no engine the call does nothing.
void Time::setTimeScale(float scale) {
    if (Engine::current()) Engine::current()->clock().timeScale = scale < 0 ? 0 : scale;
}
std::int64_t Time::frameCount() {
    return Engine::current() ? Engine::current()->clock().frameCount : 0;
}

}  // namespace sl
