/*
 * Mixes the clips that sources play into stereo frames, which an audio backend pulls through Mix.
 * The main thread alone handles sources_ and listeners_; voices_ and volume_ are shared with the
 * pulling thread and guarded by mutex_. Once per frame Refresh works out gains from the components
 * and copies them into the voices, so mixing needs no component. A device can open on a worker
 * thread while the present backend stays in place, and FinishOpening then joins the worker and
 * swaps or discards the device.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/NullAudioBackend.h"
#ifdef __EMSCRIPTEN__
#include "engine/audio/WebAudioBackend.h"
#else
#include "engine/audio/SdlAudioBackend.h"
#endif
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/scene/AssetCatalogue.h"

namespace engine {
namespace {

// A pitch of 0 would hold a voice forever; below this the clip barely moves anyway.
constexpr float kMinPitch = 0.01f;
constexpr float kMaxPitch = 3.0f;
constexpr float kMinDistanceFloor = 1e-3f;
constexpr const char* kSoundOff =
    "Sound is off: the mix goes nowhere until another audio backend is chosen.";

}  // namespace

AudioSystem::AudioSystem(World& world) {
    MakeBuiltInClips(world.System<AssetCatalogue>());
    // The null backend fills backend_ from the start, so later code can call Stop on it without a
    // null check.
    UseBackend(std::make_unique<NullAudioBackend>());
    world.AddPhaseHook(FramePhase::AfterLateUpdate, SystemOrder::AudioListener,
                       [this] { Refresh(); });
}

AudioSystem::~AudioSystem() {
    // A device still opening cannot be interrupted: the world ends once it has opened, and
    // closes it again.
    if (opening_) {
        FinishOpening(false);
    }
    // The pull callback captures this, so pulling has to end before the members go.
    backend_->Stop();
}

AudioSystem& AudioSystem::Of(const Component& component) {
    return component.gameObject().scene().World().System<AudioSystem>();
}

// Any opening in progress is dropped first, or its device would later replace the backend chosen
// here. On failure a null backend takes over and the result is false, so backend_ is set either
// way.
bool AudioSystem::UseBackend(std::unique_ptr<AudioBackend> backend) {
    if (opening_) {
        FinishOpening(false);
    }
    if (backend_) {
        // Stop waits for a running pull, so the old backend is idle before the assignment below
        // destroys it.
        backend_->Stop();
    }
    backend_ = std::move(backend);
    auto pull = [this](float* out, int frames) { Mix(out, frames); };
    if (backend_->Start(pull)) {
        return true;
    }
    Log::Warning(kSoundOff);
    backend_ = std::make_unique<NullAudioBackend>();
    backend_->Start(pull);
    return false;
}

void AudioSystem::OpenDevice() {
#ifdef __EMSCRIPTEN__
    // The page's audio context opens at once (and sounds from the first touch on): no thread.
    UseBackend(std::make_unique<WebAudioBackend>());
#else
    StartInBackground(std::make_unique<SdlAudioBackend>());
#endif
}

void AudioSystem::StartInBackground(std::unique_ptr<AudioBackend> backend) {
    if (opening_) {
        FinishOpening(false);
    }
    // The worker gets a raw pointer to this heap object. FinishOpening may move the unique_ptr,
    // but the object stays where it is and outlives the thread, which is joined first.
    opening_ = std::make_unique<Opening>();
    opening_->backend = std::move(backend);
    // The backend may pull the mix as soon as it has started, before the main thread takes it:
    // Mix is safe from any thread, and the old backend pulls only when asked.
    opening_->worker = std::thread([this, opening = opening_.get()] {
        opening->started =
            opening->backend->Start([this](float* out, int frames) { Mix(out, frames); });
        // Written last with release order; the acquire load in Refresh then tells that Start has
        // returned and the join will hardly wait.
        opening->done.store(true, std::memory_order_release);
    });
}

// Blocks until the worker's Start returns. False when no opening is pending or the device failed
// to start.
bool AudioSystem::WaitForDevice() {
    return opening_ && FinishOpening(true);
}

// Needs a pending opening_, which every caller checks. Moving it into a local leaves opening_
// empty, so the same opening cannot be finished twice. With take false, a device that did start is
// stopped again and the present backend stays.
bool AudioSystem::FinishOpening(bool take) {
    std::unique_ptr<Opening> opening = std::move(opening_);
    // The join must come before started is read, because that flag is a plain value written by the
    // worker.
    opening->worker.join();
    if (!opening->started) {
        if (take) {
            Log::Warning(kSoundOff);
        }
        return false;
    }
    if (!take) {
        opening->backend->Stop();
        return false;
    }
    backend_->Stop();
    backend_ = std::move(opening->backend);
    return true;
}

float AudioSystem::Volume() const {
    std::lock_guard lock(mutex_);
    return volume_;
}

void AudioSystem::SetVolume(float value) {
    std::lock_guard lock(mutex_);
    volume_ = std::clamp(value, 0.0f, 1.0f);
}

// ---- Sources and listeners (main thread) ----

void AudioSystem::AddSource(AudioSource& source) {
    sources_.emplace_back(source);
}

void AudioSystem::RemoveSource(AudioSource& source) {
    const ObjectId id = source.Id();
    // Matching is by id, so duplicate entries of the source go together. This list needs no lock,
    // unlike the voices below, which the mixer also walks.
    std::erase_if(sources_, [id](const Ref<AudioSource>& s) { return s.Id() == id; });
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [id](const Voice& v) { return v.source == id; });
}

// Builds the voice and its first gains before taking the lock, so it is heard at the right level
// before the next Refresh. The voice points into the clip's sample buffer, which therefore must
// not be reallocated while it plays.
void AudioSystem::StartVoice(AudioSource& source, AudioClip& clip, bool main, float volumeScale) {
    Voice voice;
    voice.source = source.Id();
    voice.clip = clip.Id();
    voice.samples = clip.samples.data();
    voice.count = clip.samples.size();
    // Source samples per output sample at pitch 1: a 22050 Hz clip gives 0.5, so each of its
    // samples spans two output frames. The floor of 1 keeps the rate above zero.
    voice.clipRate = static_cast<double>(std::max(clip.frequency, 1)) / AudioClip::kSampleRate;
    voice.volumeScale = std::max(volumeScale, 0.0f);
    voice.main = main;
    Apply(voice, GainsOf(source));
    std::lock_guard lock(mutex_);
    if (main) {
        // A source has at most one main voice, so playing again replaces the earlier one.
        std::erase_if(voices_,
                      [&voice](const Voice& v) { return v.main && v.source == voice.source; });
    }
    if (voices_.size() >= kMaxVoices) {
        // New voices go to the back, so the first one-shot found is the oldest. Main voices are
        // never dropped to make room.
        auto oldest =
            std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.main; });
        if (oldest != voices_.end()) {
            voices_.erase(oldest);
        }
    }
    voices_.push_back(voice);
}

void AudioSystem::StopMain(const AudioSource& source) {
    const ObjectId id = source.Id();
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [id](const Voice& v) { return v.main && v.source == id; });
}

void AudioSystem::SetPaused(const AudioSource& source, bool paused) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.source == source.Id()) {
            v.paused = paused;
        }
    }
}

// Mix erases a voice that has run out, so a finished clip shows up here as having no main voice.
bool AudioSystem::IsPlaying(const AudioSource& source) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(), [&source](const Voice& v) {
        return v.main && !v.paused && v.source == source.Id();
    });
}

float AudioSystem::Time(const AudioSource& source) const {
    std::lock_guard lock(mutex_);
    for (const Voice& v : voices_) {
        if (v.main && v.source == source.Id()) {
            // The divisor is the clip's own sample rate: position 11025 in a 22050 Hz clip gives
            // 0.5 seconds, whatever the pitch.
            return static_cast<float>(v.position / (v.clipRate * AudioClip::kSampleRate));
        }
    }
    return 0.0f;
}

void AudioSystem::AddListener(AudioListener& listener) {
    listeners_.emplace_back(listener);
}

void AudioSystem::RemoveListener(AudioListener& listener) {
    const ObjectId id = listener.Id();
    std::erase_if(listeners_, [id](const Ref<AudioListener>& l) { return l.Id() == id; });
}

// ---- Snapshot (main thread, once per frame) ----

void AudioSystem::Refresh() {
    // Takes over a device only once its worker is done, so the frame does not stall on a slow
    // opening.
    if (opening_ && opening_->done.load(std::memory_order_acquire)) {
        FinishOpening(true);
    }
    // Dead references go first, since the loop below dereferences every remaining source.
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    std::erase_if(listeners_, [](const Ref<AudioListener>& l) { return !l; });
    // Gains are gathered before locking, which keeps the mixer waiting only for the copy into the
    // voices.
    std::vector<std::pair<ObjectId, Gains>> gains;
    gains.reserve(sources_.size());
    for (const Ref<AudioSource>& source : sources_) {
        gains.emplace_back(source.Id(), GainsOf(*source));
    }
    std::lock_guard lock(mutex_);
    // Voices of destroyed clips are dropped because they hold a bare pointer to the clip's
    // samples.
    std::erase_if(voices_, [](const Voice& v) { return Object::Resolve(v.clip) == nullptr; });
    for (Voice& voice : voices_) {
        auto it = std::find_if(gains.begin(), gains.end(),
                               [&voice](const auto& g) { return g.first == voice.source; });
        if (it != gains.end()) {
            Apply(voice, it->second);
        }
    }
}

// Blends a flat part, equal in both ears, with a placed part. At volume 1, blend 1 and minDistance
// 1, a source 4 units straight to the right has attenuation 0.25 and pan 1, which gives left 0 and
// right 0.25. At blend 0.5 the same source gives 0.5 and 0.625.
AudioSystem::Gains AudioSystem::GainsOf(const AudioSource& source) const {
    const float volume = std::clamp(source.volume, 0.0f, 1.0f);
    const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
    float left = 1.0f - blend;
    float right = 1.0f - blend;
    if (blend > 0.0f) {
        // Without a listener the world's origin listens, facing +z.
        Vec3 listenerPosition(0.0f);
        Vec3 listenerRight(1.0f, 0.0f, 0.0f);
        if (!listeners_.empty() && listeners_.front()) {
            const Transform& t = listeners_.front()->transform();
            listenerPosition = t.position();
            listenerRight = Normalize(t.right());
        }
        const Vec3 offset = source.transform().position() - listenerPosition;
        const float distance = Length(offset);
        const float minDistance = std::max(source.minDistance, kMinDistanceFloor);
        // Raising the maximum to at least the minimum keeps the clamp's bounds in order, and the
        // floor above keeps the divisor over zero.
        const float maxDistance = std::max(source.maxDistance, minDistance);
        const float attenuation = minDistance / std::clamp(distance, minDistance, maxDistance);
        // A source right at the listener has no direction; it is centred instead of dividing by
        // zero.
        const float pan = distance > 1e-6f
                              ? std::clamp(Dot(offset / distance, listenerRight), -1.0f, 1.0f)
                              : 0.0f;
        left += blend * attenuation * (1.0f - std::max(pan, 0.0f));
        right += blend * attenuation * (1.0f + std::min(pan, 0.0f));
    }
    return {volume * left, volume * right, std::clamp(source.pitch, kMinPitch, kMaxPitch),
            source.loop};
}

void AudioSystem::Apply(Voice& voice, const Gains& gains) {
    // Scales the fresh gains rather than the voice's old ones, so repeated refreshes do not
    // compound volumeScale.
    voice.left = gains.left * voice.volumeScale;
    voice.right = gains.right * voice.volumeScale;
    voice.pitch = gains.pitch;
    voice.loop = voice.main && gains.loop;  // one-shots play once
}

// ---- Mixing (any thread) ----

void AudioSystem::Mix(float* stereoInterleaved, int frames) {
    if (frames <= 0) {
        return;
    }
    std::fill(stereoInterleaved, stereoInterleaved + 2 * frames, 0.0f);
    std::lock_guard lock(mutex_);
    // Paused voices skip Render and keep their position; others are erased once Render reports
    // their end.
    std::erase_if(voices_, [&](Voice& voice) {
        return !voice.paused && !Render(voice, stereoInterleaved, frames);
    });
    // Volume and clamping apply to the finished sum, so loud voices may exceed 1 together before
    // being limited.
    for (int i = 0; i < 2 * frames; ++i) {
        stereoInterleaved[i] = std::clamp(stereoInterleaved[i] * volume_, -1.0f, 1.0f);
    }
}

// Adds the voice to the buffer and advances it; false means it has ended. Position stays below
// count between frames, which keeps the index valid.
bool AudioSystem::Render(Voice& voice, float* out, int frames) {
    if (voice.count == 0) {
        return false;
    }
    const double step = voice.clipRate * voice.pitch;
    const double count = static_cast<double>(voice.count);
    for (int f = 0; f < frames; ++f) {
        // Linear interpolation between neighbouring samples; a loop reads across its seam.
        const auto i = static_cast<std::size_t>(voice.position);
        const float frac = static_cast<float>(voice.position - static_cast<double>(i));
        const float a = voice.samples[i];
        const float b = i + 1 < voice.count ? voice.samples[i + 1]
                        : voice.loop        ? voice.samples[0]
                                            : 0.0f;
        const float s = a + (b - a) * frac;
        out[2 * f] += s * voice.left;
        out[2 * f + 1] += s * voice.right;
        voice.position += step;
        if (voice.position >= count) {
            if (!voice.loop) {
                return false;
            }
            // Keeps the fraction past the end, so loops stay in time: with 4 samples and a step of
            // 1, position 3.5 moves to 4.5 and wraps to 0.5. It also copes with steps longer than
            // the clip.
            voice.position = std::fmod(voice.position, count);
        }
    }
    return true;
}

}  // namespace engine
