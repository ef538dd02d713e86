/*
 * Sets up a looping source on the first frame, then keeps its mute in step with the stored switch.
 * The volume is copied over just that once.
 */
#include "content/components/MusicTrack.h"

#include "_Scripts/StoreKeys.h"
#include "platform/core/object.h"
#include "platform/core/scene.h"
#include "platform/media/audio_source.h"
#include "platform/media/sound_bank.h"
#include "platform/store/store.h"

namespace sl::content {

MusicTrack& MusicTrack::addTo(Scene& scene, float volume) {
    SceneObject& music = scene.createObject("Music");
    music.addComponent<AudioSource>();
    auto& track = music.addComponent<MusicTrack>();
    track.volume = volume;
    return track;
}

void MusicTrack::firstFrame() {
    auto* source = object().getComponent<AudioSource>();
    if (!source) source = &object().addComponent<AudioSource>();
    source->clip = SoundBank::get("music");
    source->loop = true;
    source->volume = volume;
    // Sets the mute before playing starts, so music switched off is not heard briefly.
    frameTick();
    source->play();
}

void MusicTrack::frameTick() {
    // The default of 1 leaves music on until the switch has been stored.
    if (auto* source = object().getComponent<AudioSource>())
        source->mute = Store::current().getInt(game::keys::music, 1) == 0;
}

}  // namespace sl::content
