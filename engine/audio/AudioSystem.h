#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace engine {

class AudioClip;
class AudioListener;
class AudioSource;

/// The mixer of one world. Every playing clip is a voice: a source's own clip and each of its
/// one-shots. Once per frame, in FramePhase::AfterLateUpdate after the camera brain has placed
/// this frame's camera (and with it the listener), the main thread reads every
/// enabled source (volume, pitch, loop, spatial blend, its position against the listener's) into
/// the voices' gains; the backend's thread mixes from those gains under a lock, so a source that
/// moves or changes mid-frame is heard changed from the next frame on.
///
/// Gains per ear, for volume v, spatial blend b, and a source at distance d from the listener:
///   attenuation a = minDistance / clamp(d, minDistance, maxDistance)   (inverse distance)
///   pan p = the direction to the source dotted with the listener's right, in [-1, 1]
///   left  = v * ((1 - b) + b * a * (1 - max(p, 0)))
///   right = v * ((1 - b) + b * a * (1 + min(p, 0)))
/// so a flat source (b = 0) is equal in both ears, and a positioned one straight ahead or behind
/// is too. The sum of all voices is scaled by the listener volume and clamped to [-1, 1].
///
/// A new world mixes to a NullAudioBackend; the desktop program asks for the device with
/// OpenDevice, which opens it on a worker thread: the world plays in silence meanwhile and the mix
/// moves to the device at the first frame after it is ready. Main thread only, except Mix.
class AudioSystem final : public WorldSystem {
public:
    /// Voices mixed at most. A one-shot started beyond it takes the place of the oldest one-shot,
    /// so that a mix nobody pulls (the headless one) cannot grow without end. Sources' own clips
    /// are never dropped.
    static constexpr std::size_t kMaxVoices = 64;

    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    /// The system of the world that `component` lives in.
    static AudioSystem& Of(const Component& component);

    /// Mixes to `backend` from now on. When it cannot start, a warning is logged, the mix goes to
    /// a NullAudioBackend instead and the result is false. A backend still being started in the
    /// background is stopped and dropped first.
    bool UseBackend(std::unique_ptr<AudioBackend> backend);
    /// Starts opening the default audio device on a worker thread and returns at once. Until it
    /// is ready the mix goes where it went; from the first frame after, to the device (voices
    /// playing by then are heard from where they stand). When there is no device, a warning is
    /// logged at that frame and the world stays silent. In the browser the page's Web Audio
    /// output is used at once instead, sounding from the player's first touch or key.
    void OpenDevice();
    /// Starts `backend` on a worker thread, as OpenDevice does with the audio device.
    void StartInBackground(std::unique_ptr<AudioBackend> backend);
    /// True from OpenDevice until the frame at which the device is in use or has failed.
    bool IsOpening() const { return opening_ != nullptr; }
    /// Waits for a backend being started in the background and takes it, or logs why not; true
    /// when the mix goes to it. False at once when nothing is being started.
    bool WaitForDevice();
    AudioBackend& Backend() { return *backend_; }

    /// The listener volume, 0 to 1, applied to everything the world plays; 0 silences it.
    float Volume() const;
    void SetVolume(float value);

    /// Renders the next `frames` stereo frames at AudioClip::kSampleRate into
    /// `stereoInterleaved` (2 * frames floats, left first) and advances every voice. Voices of
    /// non-looping clips that reach their end are freed. Safe from any thread.
    void Mix(float* stereoInterleaved, int frames);

private:
    friend class AudioSource;
    friend class AudioListener;

    struct Voice {
        ObjectId source;
        ObjectId clip;
        const float* samples = nullptr;
        std::size_t count = 0;
        double position = 0.0;  // in samples of the clip
        double clipRate = 1.0;  // clip samples per output frame, before pitch
        float volumeScale = 1.0f;
        bool main = false;  // the source's own clip, not a one-shot
        bool loop = false;
        bool paused = false;
        float pitch = 1.0f;
        float left = 0.0f;
        float right = 0.0f;
    };
    struct Gains {
        float left;
        float right;
        float pitch;
        bool loop;
    };

    // Called by sources and listeners on the main thread.
    void AddSource(AudioSource& source);
    void RemoveSource(AudioSource& source);
    void StartVoice(AudioSource& source, AudioClip& clip, bool main, float volumeScale);
    void StopMain(const AudioSource& source);
    void SetPaused(const AudioSource& source, bool paused);
    bool IsPlaying(const AudioSource& source) const;
    float Time(const AudioSource& source) const;
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);

    /// A backend being started on a worker thread. The worker writes `started` and then `done`;
    /// the main thread reads them once `done` is set, and owns the rest.
    struct Opening {
        std::unique_ptr<AudioBackend> backend;
        bool started = false;
        std::atomic<bool> done{false};
        std::thread worker;
    };

    /// Joins the worker; takes the backend it started when `take`, or stops and drops it.
    bool FinishOpening(bool take);
    /// Reads every source into its voices' gains; drops voices whose clip is gone.
    void Refresh();
    Gains GainsOf(const AudioSource& source) const;
    static void Apply(Voice& voice, const Gains& gains);
    /// Adds the voice into `out`; false once a non-looping voice has ended.
    static bool Render(Voice& voice, float* out, int frames);

    std::vector<Ref<AudioSource>> sources_;
    std::vector<Ref<AudioListener>> listeners_;
    std::unique_ptr<AudioBackend> backend_;
    std::unique_ptr<Opening> opening_;

    mutable std::mutex mutex_;  // guards what the mixing thread reads: voices_ and volume_
    std::vector<Voice> voices_;
    float volume_ = 1.0f;
};

}  // namespace engine
