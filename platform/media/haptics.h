#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sl {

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

// The game's haptics, one per process. The recorder is installed until the desktop puts its
// gamepad-rumble device in.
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
