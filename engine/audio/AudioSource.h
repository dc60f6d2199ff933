#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace engine {

/// Plays clips at its object's position.
class AudioSource final : public Behaviour {
public:
    Ref<AudioClip> clip;
    /// 0 to 1.
    float volume = 1.0f;
    /// 0 plays flat in both ears, 1 places the sound at the object relative to the listener.
    float spatialBlend = 0.0f;

    void Play();
    void Stop();
    /// Plays `oneShot` once over whatever the source is playing, without replacing its clip.
    void PlayOneShot(Ref<AudioClip> oneShot);
    bool isPlaying() const { return playing_; }
    /// The one-shots started on this source, oldest first.
    const std::vector<Ref<AudioClip>>& oneShots() const { return oneShots_; }

private:
    bool playing_ = false;
    std::vector<Ref<AudioClip>> oneShots_;
};

}  // namespace engine
