/*
 * Plays a timeline against a scene's objects. A clock, time_, advances in Update; markers it
 * passes raise signals, then the tracks are evaluated in asset order at the new time and applied
 * to the objects bound under their names. Signal handlers and tracks can call back into the
 * director, so code that runs them takes a copy of epoch_ first and gives up once Stop has changed
 * it. trackStates_ remembers what each track last applied, so states, shots and audio cues act on
 * a change rather than every frame. Camera shots borrow priorities and a blend, which
 * ReleaseCameras puts back.
 */
#include "engine/cutscene/Director.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/cameras/CameraBrain.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/cutscene/TimelineLibrary.h"
#include "engine/scene/AssetCatalogue.h"

namespace engine {

namespace {

// A shot's camera stands above every camera a scene gives a priority to.
constexpr int kShotPriority = INT_MAX / 2;

// The most times one frame plays a looping timeline through.
constexpr int kMostLoopRounds = 4;

}  // namespace

// ---- Asset and bindings ----

const TimelineAsset* Director::timelineAsset() {
    EnsureAsset();
    return asset_.get();
}

void Director::SetTimelineAsset(std::shared_ptr<const TimelineAsset> asset) {
    // The name and resolvedName_ are set alike so that EnsureAsset sees no change and does not
    // replace an asset made in code with a library lookup. The clock and the playing flag are
    // kept.
    asset_ = std::move(asset);
    timeline = asset_ != nullptr ? asset_->name : std::string();
    resolvedName_ = timeline;
    ResetTrackStates();
}

void Director::EnsureAsset() {
    // The timeline field can be written directly, so a change is noticed here by comparing it with
    // the name last resolved. A name that yields no asset is not looked up again until it changes.
    if (timeline == resolvedName_) {
        return;
    }
    resolvedName_ = timeline;
    asset_ = timeline.empty()
                 ? nullptr
                 : gameObject().scene().World().System<TimelineLibrary>().Timeline(timeline);
    ResetTrackStates();
}

void Director::ResetTrackStates() {
    // One fresh entry per track, in the asset's order, because EvaluateTracks pairs tracks and
    // states by index.
    trackStates_.assign(asset_ != nullptr ? asset_->tracks.size() : 0, TrackState{});
}

void Director::SetBinding(const std::string& streamName, GameObject* object) {
    // Only the first entry of a name is replaced, the same one that Binding finds, so a later
    // duplicate has no effect.
    for (DirectorBinding& binding : bindings) {
        if (binding.streamName == streamName) {
            binding.target = Ref<GameObject>(object);
            return;
        }
    }
    bindings.push_back({streamName, Ref<GameObject>(object)});
}

GameObject* Director::Binding(const std::string& streamName) const {
    for (const DirectorBinding& binding : bindings) {
        if (binding.streamName == streamName) {
            return binding.target.Get();
        }
    }
    return nullptr;
}

// ---- Playback ----

void Director::Play() {
    EnsureAsset();
    if (asset_ == nullptr) {
        return;
    }
    // A timeline that has run out starts over, except under Hold, which stays at the end. With a
    // duration of 5 and time_ at 5, None and Loop go back to 0 and Hold remains at 5.
    if (!playing_ && time_ >= asset_->duration && wrapMode != WrapMode::Hold) {
        time_ = 0.0;
        atStart_ = true;
    }
    playing_ = true;
    const std::uint64_t epoch = epoch_;
    if (atStart_) {
        atStart_ = false;
        // An empty range with its start included raises just the markers at exactly time_. Later
        // ranges leave out their start, so a marker at 0 would otherwise be lost. Resuming after
        // Pause finds atStart_ false and does not raise them again.
        RaiseSignals(time_, time_, true);
    }
    if (epoch == epoch_) {
        EvaluateTracks(true);
    }
}

void Director::Pause() {
    playing_ = false;
}

void Director::Stop() {
    // Tells every caller further up the stack that its playback is over. Poses and active flags
    // set by tracks stay as they are; only the borrowed camera settings are handed back.
    ++epoch_;
    playing_ = false;
    time_ = 0.0;
    atStart_ = true;
    ResetTrackStates();
    ReleaseCameras();
}

double Director::duration() {
    EnsureAsset();
    return asset_ != nullptr ? asset_->duration : 0.0;
}

void Director::SetTime(double seconds) {
    EnsureAsset();
    const double target = std::clamp(seconds, 0.0, duration());
    const double from = time_;
    time_ = target;
    // Only a forward jump during playback raises the signals it passes. Jumping from 2 to 6 raises
    // a marker at 6 but not one at 2, which was raised on arrival. Jumps backwards or while not
    // playing raise none.
    if (playing_ && target > from) {
        const std::uint64_t epoch = epoch_;
        RaiseSignals(from, target, atStart_);
        atStart_ = false;
        if (epoch != epoch_) {
            return;
        }
    }
    Evaluate();
}

void Director::Update() {
    if (!playing_) {
        return;
    }
    EnsureAsset();
    if (asset_ == nullptr) {
        playing_ = false;
        return;
    }
    // Signals are raised before the tracks are evaluated at the new time, so that one at the
    // very end is not lost when a track switches this object off there. Either may stop the
    // director (Stop bumps the epoch); nothing of this frame runs after that.
    const std::uint64_t epoch = epoch_;
    const double end = asset_->duration;
    double from = time_;
    double to = time_ + Time::deltaTime();
    // A loop may pass the end several times in one long frame; each round raises its signals,
    // up to kMostLoopRounds of them. The rounds beyond are skipped, signals and all, by taking
    // the remainder at once: a frame many times the duration long (a stalled frame, a timeline
    // made in code far shorter than a frame) would otherwise hold the frame, and against a tiny
    // duration subtracting it no longer changes the time at all.
    for (int round = 1; wrapMode == WrapMode::Loop && end > 0.0 && to >= end; ++round) {
        RaiseSignals(from, end, false);
        if (epoch != epoch_) {
            return;
        }
        // With a duration of 2 and to at 10.5, the rounds leave 8.5, 6.5 and 4.5, then the fourth
        // takes the remainder of 2.5, which is 0.5. That is below the duration, so the loop ends.
        to = round < kMostLoopRounds ? to - end : std::fmod(to - end, end);
        from = 0.0;
        time_ = 0.0;
        // Without the reset, the new round would compare against the last round's final states and
        // cues, and its first cue would not count as a later one.
        ResetTrackStates();
        RaiseSignals(0.0, 0.0, true);
        if (epoch != epoch_) {
            return;
        }
    }
    // Under Hold the time stays at the end, so the next range runs from end to end, is empty, and
    // does not raise the final markers again.
    time_ = std::min(to, end);
    RaiseSignals(from, time_, false);
    if (epoch != epoch_) {
        return;
    }
    EvaluateTracks(true);
    // Playback ends after the tracks have shown the final time. The epoch is tested because a
    // track may have stopped and restarted the director, and that new run must not be switched off
    // here.
    if (epoch == epoch_ && time_ >= end && wrapMode == WrapMode::None) {
        playing_ = false;
    }
}

void Director::OnEnable() {
    if (playOnAwake) {
        // Rewinds first, so each enabling plays from the start rather than from wherever the clock
        // was left.
        Stop();
        Play();
    }
}

void Director::OnDisable() {
    if (playing_) {
        Stop();
    }
}

// ---- Evaluation ----

void Director::Evaluate() {
    // Applies the current time as a jump: animator states cut in without a fade and audio cues
    // stay silent.
    EvaluateTracks(false);
}

void Director::EvaluateTracks(bool continuous) {
    EnsureAsset();
    if (asset_ == nullptr) {
        return;
    }
    // The asset is held for the call: a track may switch this object off, whose hooks may in
    // turn replace the asset.
    const std::shared_ptr<const TimelineAsset> asset = asset_;
    if (trackStates_.size() != asset->tracks.size()) {
        ResetTrackStates();
    }
    const std::uint64_t epoch = epoch_;
    // The epoch is tested before every track, since a camera track evaluated after Stop would
    // raise priorities that Stop has just put back.
    for (size_t i = 0; i < asset->tracks.size() && epoch == epoch_; ++i) {
        EvaluateTrack(asset->tracks[i], trackStates_[i], continuous);
    }
}

void Director::EvaluateTrack(const TimelineTrack& track, TrackState& state, bool continuous) {
    const float t = static_cast<float>(time_);
    GameObject* bound = Binding(track.name);
    switch (track.kind) {
        case TrackKind::Animation: {
            // Leaves before lastState is recorded, so an object bound later still receives the
            // current state.
            if (bound == nullptr) {
                return;
            }
            if (!track.keys.empty()) {
                const TransformKey key = track.Sample(t);
                bound->transform().SetPositionAndRotation(key.position, key.rotation);
            }
            const int clip = track.StateAt(t);
            // The animator is told only when the state changes, and a gap between states leaves it
            // playing. In playback, going from state 1 to 2 fades, while going from 0 to 2 has
            // skipped one and cuts.
            if (clip != state.lastState && clip >= 0) {
                if (auto* animator = bound->GetComponent<Animator>()) {
                    const StateClip& c = track.states[static_cast<size_t>(clip)];
                    // Played on: the designer's fade. Jumped to: the state at once.
                    if (continuous && clip == state.lastState + 1) {
                        animator->CrossFadeInFixedTime(c.state, c.fade);
                    } else {
                        animator->Play(c.state);
                    }
                }
            }
            state.lastState = clip;
            return;
        }
        case TrackKind::Activation:
            if (bound != nullptr) {
                // Applied on every evaluation, so a change made elsewhere lasts only until the
                // next one.
                bound->SetActive(track.SpanAt(t) >= 0);
            }
            return;
        case TrackKind::Camera:
            EvaluateCamera(track, state);
            return;
        case TrackKind::Audio: {
            // Index of the last cue begun by t, or -1 before the first; the cues must be sorted by
            // start. For starts 1, 3 and 5, t = 3 gives 2 - 1 = 1, and t = 0.5 gives -1.
            const int cue = std::max(
                -1, static_cast<int>(std::upper_bound(track.cues.begin(), track.cues.end(), t,
                                                      [](float time, const AudioCue& c) {
                                                          return time < c.start;
                                                      }) -
                                     track.cues.begin()) -
                        1);
            // When one frame passes several cues, only the latest sounds. A jump merely records
            // its cue, so playing on from there does not start a sound in the middle.
            if (continuous && cue > state.lastCue && bound != nullptr) {
                if (auto* source = bound->GetComponent<AudioSource>()) {
                    const AudioCue& c = track.cues[static_cast<size_t>(cue)];
                    auto* clip =
                        gameObject().scene().World().System<AssetCatalogue>().Load<AudioClip>(
                            c.clip);
                    if (clip != nullptr) {
                        source->PlayOneShot(Ref<AudioClip>(clip), c.volume);
                    }
                }
            }
            state.lastCue = cue;
            return;
        }
        case TrackKind::Signal:
            // Markers need the range of time passed, not a single moment, so RaiseSignals handles
            // them.
            return;
    }
}

void Director::EvaluateCamera(const TimelineTrack& track, TrackState& state) {
    const int shot = track.ShotAt(static_cast<float>(time_));
    if (shot == state.lastState) {
        return;
    }
    state.lastState = shot;
    // Must come before the new priority is read: if two shots in a row use the same camera, the
    // value saved below would otherwise be kShotPriority and its own would be lost.
    ReleaseCameras();
    if (shot < 0) {
        return;
    }
    const CameraShot& s = track.shots[static_cast<size_t>(shot)];
    GameObject* cameraObject = Binding(s.camera);
    VirtualCamera* camera =
        cameraObject != nullptr ? cameraObject->GetComponent<VirtualCamera>() : nullptr;
    if (camera == nullptr) {
        return;
    }
    raised_.push_back({Ref<VirtualCamera>(camera), camera->Priority});
    camera->Priority = kShotPriority;
    // The track's own name is bound to the object with the brain, while each shot names its
    // camera. The shot's blend stays in place until the cameras are released.
    if (GameObject* brainObject = Binding(track.name)) {
        if (auto* brain = brainObject->GetComponent<CameraBrain>()) {
            brain_ = Ref<CameraBrain>(brain);
            brainBlend_ = brain->m_DefaultBlend;
            brain->m_DefaultBlend = s.blend;
        }
    }
}

void Director::ReleaseCameras() {
    // A camera destroyed meanwhile reads empty and is skipped. Both records are emptied
    // afterwards, so a second call changes nothing.
    for (const RaisedCamera& raised : raised_) {
        if (VirtualCamera* camera = raised.camera.Get()) {
            camera->Priority = raised.priority;
        }
    }
    raised_.clear();
    if (CameraBrain* brain = brain_.Get()) {
        brain->m_DefaultBlend = brainBlend_;
    }
    brain_ = {};
}

// ---- Signals ----

void Director::RaiseSignals(double from, double to, bool fromIncluded) {
    if (asset_ == nullptr) {
        return;
    }
    // The due list points into the asset, so it must stay alive even if a signal's handler
    // replaces it.
    const std::shared_ptr<const TimelineAsset> asset = asset_;
    // Markers of every signal track in one time order, so that two tracks interleave as the
    // times say.
    std::vector<const SignalMarker*> due;
    for (const TimelineTrack& track : asset->tracks) {
        for (const SignalMarker& marker : track.markers) {
            const double t = marker.time;
            // The range leaves out its start and includes its end, so frames that share a boundary
            // raise a marker once. With frames 1.0 to 1.5 and 1.5 to 2.0, a marker at 1.5 belongs
            // to the first.
            if ((t > from || (fromIncluded && t == from)) && t <= to) {
                due.push_back(&marker);
            }
        }
    }
    // The sort is stable, so markers at the same time keep the order of their tracks.
    std::stable_sort(due.begin(), due.end(), [](const SignalMarker* a, const SignalMarker* b) {
        return a->time < b->time;
    });
    for (const SignalMarker* marker : due) {
        RaiseSignal(marker->signal);
    }
}

void Director::RaiseSignal(const std::string& name) {
    // Every entry with this name is invoked, in list order; a name without an entry does nothing.
    for (const DirectorSignal& signal : signals) {
        if (signal.signal == name) {
            signal.events.Invoke();
        }
    }
}

// ---- Registration ----

namespace {

// These constants exist for their initialisers, which register the types during static
// initialisation. They run in the order written, so both records are registered before the
// Director that has fields of them.
const bool kRegisteredBinding =
    RegisterRecord<DirectorBinding>("DirectorBinding", [](TypeBuilder<DirectorBinding>& t) {
        t.Field("streamName", &DirectorBinding::streamName)
            .Field("target", &DirectorBinding::target);
    });

const bool kRegisteredSignal =
    RegisterRecord<DirectorSignal>("DirectorSignal", [](TypeBuilder<DirectorSignal>& t) {
        t.Field("signal", &DirectorSignal::signal).Field("events", &DirectorSignal::events);
    });

// Only the set-up is registered; the clock, the playing flag and the track states are not among
// the fields.
const bool kRegistered = RegisterType<Director, Behaviour>("Director", [](auto& t) {
    t.Field("timeline", &Director::timeline)
        .Field("wrapMode", &Director::wrapMode)
        .Field("playOnAwake", &Director::playOnAwake)
        .Field("bindings", &Director::bindings)
        .Field("signals", &Director::signals)
        .Method("Play", &Director::Play)
        .Method("Pause", &Director::Pause)
        .Method("Stop", &Director::Stop);
});

}  // namespace

}  // namespace engine
