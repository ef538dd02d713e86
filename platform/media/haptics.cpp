#include "platform/media/haptics.h"

#include <atomic>

namespace sl {
namespace {

struct HapticsSlot {
    std::mutex mutex;
    std::shared_ptr<RecordingHaptics> recorder = std::make_shared<RecordingHaptics>();
    std::shared_ptr<HapticsDevice> device = recorder;
    std::atomic<bool> fallback{true};
};

HapticsSlot& slot() {
    static HapticsSlot s;
    return s;
}

std::shared_ptr<HapticsDevice> device() {
    HapticsSlot& s = slot();
    std::lock_guard lock(s.mutex);
    return s.device;
}

}  // namespace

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
    device()->selection(fallbackVibration());
}
void Haptics::failure() {
    device()->failure(fallbackVibration());
}
void Haptics::vibrate() {
    device()->vibrate();
}

void Haptics::setFallbackVibration(bool enabled) {
    slot().fallback = enabled;
}
bool Haptics::fallbackVibration() {
    return slot().fallback;
}

void Haptics::setDevice(std::shared_ptr<HapticsDevice> device) {
    HapticsSlot& s = slot();
    std::lock_guard lock(s.mutex);
    s.device = device ? std::move(device) : s.recorder;
}

std::vector<std::string> Haptics::recorded() {
    HapticsSlot& s = slot();
    std::lock_guard lock(s.mutex);
    return s.device == s.recorder ? s.recorder->recorded() : std::vector<std::string>{};
}

void Haptics::clearRecorded() {
    slot().recorder->clear();
}

}  // namespace sl
