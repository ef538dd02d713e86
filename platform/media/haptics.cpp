/*
 * Passes haptic requests to whichever device is installed in the current engine's service, where a
 * recorder stands in when no other is set. The static calls look the service up each time, fetch
 * its device and hand on the fallback flag where the device takes one. The service's mutex guards
 * which device is installed, while the recorder guards its own list.
 */
#include "platform/media/haptics.h"

#include "platform/core/engine.h"

namespace sl {
namespace {

HapticsService& slot() {
    return HapticsService::of(Engine::require());
}

}  // namespace

HapticsService& HapticsService::of(Engine& engine) {
    return engine.service<HapticsService>();
}

// Returns a shared pointer, so the device outlives a swap on another thread while the caller uses
// it, and the lock is not held during the call.
std::shared_ptr<HapticsDevice> HapticsService::device() const {
    std::lock_guard lock(mutex_);
    return device_;
}

void HapticsService::setDevice(std::shared_ptr<HapticsDevice> device) {
    std::lock_guard lock(mutex_);
    device_ = device ? std::move(device) : recorder_;
}

std::vector<std::string> HapticsService::recorded() const {
    std::lock_guard lock(mutex_);
    return device_ == recorder_ ? recorder_->recorded() : std::vector<std::string>{};
}

void HapticsService::clearRecorded() {
    recorder_->clear();
}

void RecordingHaptics::selection(bool) {
    note("selection");
}
void RecordingHaptics::failure(bool) {
    note("failure");
}
void RecordingHaptics::vibrate() {
    note("vibrate");
}

void RecordingHaptics::note(const char* what) {
    std::lock_guard lock(mutex_);
    // At 4096 entries the oldest 2048 are dropped before the new one is added, so the order holds
    // and the list never grows past 4096.
    if (calls_.size() >= kKept) calls_.erase(calls_.begin(), calls_.begin() + kKept / 2);
    calls_.emplace_back(what);
}

std::vector<std::string> RecordingHaptics::recorded() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

void RecordingHaptics::clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

void Haptics::selection() {
    HapticsService& s = slot();
    s.device()->selection(s.fallback);
}
void Haptics::failure() {
    HapticsService& s = slot();
    s.device()->failure(s.fallback);
}
void Haptics::vibrate() {
    slot().device()->vibrate();
}

void Haptics::setFallbackVibration(bool enabled) {
    slot().fallback = enabled;
}
bool Haptics::fallbackVibration() {
    return slot().fallback;
}

void Haptics::setDevice(std::shared_ptr<HapticsDevice> device) {
    slot().setDevice(std::move(device));
}

std::vector<std::string> Haptics::recorded() {
    return slot().recorded();
}

void Haptics::clearRecorded() {
    slot().clearRecorded();
}

}  // namespace sl
