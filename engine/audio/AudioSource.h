#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace engine {

/// Plays clips at its object's position: its own clip (Play, Stop, Pause) and any number of
/// one-shots over it. Field changes are heard from the next frame on (see AudioSystem for how
/// volume, spatial blend and distance make the gains). Disabling or destroying the source stops
/// everything it plays.
class AudioSource final : public Behaviour {
public:
    Ref<AudioClip> clip;
    /// 0 to 1.
    float volume = 1.0f;
    /// Playback speed and pitch together: 2 is an octave up at twice the speed. 0.01 to 3.
    float pitch = 1.0f;
    /// The clip starts again from its beginning when it ends; one-shots never loop.
    bool loop = false;
    /// Plays the clip whenever the source is enabled.
    bool playOnAwake = true;
    /// 0 plays flat in both ears, 1 places the sound at the object relative to the listener.
    float spatialBlend = 0.0f;
    /// Metres: full volume up to here, then it falls as minDistance / distance ...
    float minDistance = 1.0f;
    /// ... down to this distance, beyond which it stays the same.
    float maxDistance = 500.0f;

    /// Plays the clip from its beginning, replacing the clip's earlier play. Does nothing without
    /// a clip or while the source is disabled.
    void Play();
    /// Stops the clip; one-shots play on.
    void Stop();
    /// Holds the clip and the one-shots where they are; UnPause goes on from there.
    void Pause();
    void UnPause();
    /// Plays `oneShot` once over whatever the source is playing, without replacing its clip;
    /// its gains are the source's times `volumeScale`. Does nothing while the source is disabled.
    void PlayOneShot(Ref<AudioClip> oneShot);
    void PlayOneShot(Ref<AudioClip> oneShot, float volumeScale);
    /// True while the clip plays: false once a non-looping clip has ended, and while paused.
    bool isPlaying() const;
    /// Seconds into the clip; 0 when it is not playing.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
