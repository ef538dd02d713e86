#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/service.h"

namespace sl {

class Engine;

// Something that can buzz: a phone motor, a gamepad's rumble, or the recorder.
class HapticsDevice {
public:
    virtual ~HapticsDevice() = default;
    // A light tap for button presses. With `fallback` a device without fine haptics buzzes
    // plainly instead; without it, it stays still.
    virtual void selection(bool fallback) = 0;
    // The heavier pattern of a lost match.
    virtual void failure(bool fallback) = 0;
    virtual void vibrate() = 0;
};

// Keeps "selection", "failure" and "vibrate" in the order they were asked for.
class RecordingHaptics : public HapticsDevice {
public:
    void selection(bool fallback) override;
    void failure(bool fallback) override;
    void vibrate() override;
    std::vector<std::string> recorded() const;
    void clear();

private:
    void note(const char* what);
    static constexpr std::size_t kKept = 4096;
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
};

// One engine's haptics: the device in use and whether it may fall back to a plain vibration.
// The recorder is installed until the desktop puts its gamepad-rumble device in.
class HapticsService : public Service {
public:
    explicit HapticsService(Engine&) {}
    static HapticsService& of(Engine& engine);

    std::shared_ptr<HapticsDevice> device() const;
    // nullptr puts the recorder back.
    void setDevice(std::shared_ptr<HapticsDevice> device);
    // The recorder's calls; empty while another device is installed.
    std::vector<std::string> recorded() const;
    void clearRecorded();

    std::atomic<bool> fallback{true};

private:
    mutable std::mutex mutex_;
    std::shared_ptr<RecordingHaptics> recorder_ = std::make_shared<RecordingHaptics>();
    std::shared_ptr<HapticsDevice> device_ = recorder_;
};

// Shorthand for the current engine's haptics (see Engine::current()); throws
// MissingReference when no engine exists.
class Haptics {
public:
    static void selection();
    static void failure();
    static void vibrate();
    // The game turns falling back to a plain vibration off.
    static void setFallbackVibration(bool enabled);
    static bool fallbackVibration();

    // nullptr puts the recorder back.
    static void setDevice(std::shared_ptr<HapticsDevice> device);
    // What the recorder heard (empty when another device is installed).
    static std::vector<std::string> recorded();
    static void clearRecorded();
};

}  // namespace sl
