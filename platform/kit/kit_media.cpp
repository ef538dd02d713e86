#include "platform/kit/kit_media.h"

#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/media/animator.h"
#include "platform/media/audio_source.h"
#include "platform/media/sound_bank.h"

namespace sl::kitmedia {

void playSound(SceneObject& at, std::string_view clip, float volume, float pitch) {
    AudioClipRef sound = SoundBank::get(clip);
    if (!sound || !at.activeInHierarchy()) return;
    AudioSource* source = at.getComponent<AudioSource>();
    if (!source) {
        source = &at.addComponent<AudioSource>();
        source->spatialBlend = 1;
        source->minDistance = 2;
        source->maxDistance = 80;
    }
    source->pitch = pitch;
    source->playOneShot(sound, volume);
}

void playSoundAt(Engine& engine, Vec3 position, std::string_view clip, float volume, float pitch) {
    // One emitter per scene, moved to each new sound; the clips are short, so a sound still
    // playing when the emitter moves on is not heard to jump.
    // The handle is shared by every engine: one that finds another's emitter looks for its own.
    static Ref<SceneObject> emitter;
    if (!emitter || &emitter->engine() != &engine) {
        SceneObject* own = engine.find("/Kit Sounds");
        emitter = own ? own : &engine.createObject("Kit Sounds");
    }
    emitter->transform().setPosition(position);
    playSound(*emitter, clip, volume, pitch);
}

void setAnimState(SceneObject* model, int state) {
    if (!model) return;
    if (auto* animator = model->getComponent<Animator>()) animator->setInteger(kAnimState, state);
}

}  // namespace sl::kitmedia
