/*
 * Carries the slider's level to the engine by way of the store: a slider change runs ChangeVolume,
 * which saves the level before applyMasterVolume reads it back.
 */
#include "_Scripts/SoundManager.h"

#include <algorithm>

#include "_Scripts/StoreKeys.h"
#include "platform/media/audio.h"
#include "platform/store/store.h"

namespace game {

void SoundManager::applyMasterVolume() {
    const sl::Store& store = sl::Store::current();
    // A stored 5 counts as 1 and a stored -1 as 0, so the toggle never amplifies.
    const float toggle = std::clamp(static_cast<float>(store.getInt(keys::sound, 1)), 0.0f, 1.0f);
    sl::Audio::setMasterVolume(toggle * store.getFloat(keys::musicvolume, 1.0f));
}

void SoundManager::firstFrame() {
    sl::Store& store = sl::Store::current();
    // Load reads the key without a fallback, so it must exist first.
    if (!store.hasKey(keys::musicvolume)) store.setFloat(keys::musicvolume, 1.0f);
    Load();
}

void SoundManager::Load() {
    // A change of value raises the slider's event, and so ChangeVolume.
    if (volumeslider) volumeslider->setValue(sl::Store::current().getFloat(keys::musicvolume));
}

void SoundManager::Save() {
    if (volumeslider) sl::Store::current().setFloat(keys::musicvolume, volumeslider->value());
}

void SoundManager::ChangeVolume() {
    Save();
    applyMasterVolume();
}

}  // namespace game
