#include "_Scripts/MusicManager.h"

#include "_Scripts/SoundManager.h"
#include "_Scripts/StoreKeys.h"
#include "platform/store/store.h"

namespace game {
namespace {

void setIcon(const sl::Ref<sl::Image>& image, const sl::Sprite& sprite) {
    if (image) image->sprite = sprite;
}

// Flips a stored 0/1 flag and its icon; any other stored value is left alone. Returns whether
// the flag changed.
bool toggle(const char* key, const sl::Ref<sl::Image>& icon, const sl::Sprite& on,
            const sl::Sprite& off) {
    sl::Store& store = sl::Store::current();
    const int value = store.getInt(key, 1);
    if (value != 0 && value != 1) return false;
    setIcon(icon, value == 1 ? off : on);
    store.setInt(key, value == 1 ? 0 : 1);
    return true;
}

}  // namespace

void MusicManager::firstFrame() {
    CheckSound();
}

void MusicManager::CheckSound() {
    SoundManager::applyMasterVolume();
    const int sound = sl::Store::current().getInt(keys::sound, 1);
    if (sound == 1) setIcon(SoundImg, S_On);
    if (sound == 0) setIcon(SoundImg, S_Off);
}

void MusicManager::Sound() {
    if (toggle(keys::sound, SoundImg, S_On, S_Off)) SoundManager::applyMasterVolume();
}

void MusicManager::Music() {
    // The music players follow "music" themselves; the other sounds keep their volume.
    toggle(keys::music, MusicImg, M_On, M_Off);
}

}  // namespace game
