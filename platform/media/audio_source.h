#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/media/audio.h"
#include "platform/media/audio_clip.h"

namespace sl {

class Engine;

// A sound player on a scene object. Playback time runs in real (unscaled) time, so sounds go
// on while the game is paused, and stops when the object is hidden or destroyed.
class AudioSource : public Component {
public:
    AudioClipRef clip;
    float pitch = 1;
    float volume = 1;
    bool mute = false;  // a muted source still plays, silently
    bool loop = false;
    bool playOnAwake = false;  // starts the clip whenever the source becomes enabled
    float spatialBlend = 0;    // 0 = 2D, 1 = positioned at its object
    float minDistance = 1;
    float maxDistance = 500;

    // Plays `clip` from the start (stopping its previous play).
    void play();
    // Plays another clip over whatever is playing; it does not loop.
    void playOneShot(AudioClipRef clip, float volumeScale = 1);
    // Stops every voice of this source.
    void stop();
    // Whether the main clip (not a one-shot) is playing.
    bool isPlaying() const;

    // The audio sources on active objects, in tree order.
    static std::vector<AudioSource*> allActive(const Engine& engine);

protected:
    void enabled() override;
    void disabled() override;
    void frameTick() override;

private:
    struct Voice {
        VoiceId id;
        double endsAt;  // unscaled time; infinity for a loop
        float scale;    // one-shot volume scale
        bool main;      // the source's own clip, not a one-shot
        VoiceParams sent;
    };
    VoiceParams params(float volumeScale, bool looping) const;
    double now() const;
    // The sound output of this source's own engine.
    AudioService& output() const;

    std::vector<Voice> voices_;
};

}  // namespace sl
