#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EventList.h"
#include "engine/cutscene/TimelineAsset.h"

namespace engine {

class CameraBrain;
class VirtualCamera;

/// A timeline output bound to a scene object by the track's stream name.
struct DirectorBinding {
    std::string streamName;
    Ref<GameObject> target;
};

/// What a signal of the timeline calls when the director passes it.
struct DirectorSignal {
    std::string signal;
    EventList events;
};

/// Plays one timeline asset on the scene objects bound to its tracks.
///
/// While playing, the director advances in Update by the scaled frame time and evaluates every
/// track at its new time. Evaluating is a function of the time alone: an animation track places
/// its object on the keyed curve and has its animator cross-fade into the state whose span holds
/// the time; an activation track keeps its object active exactly within its spans; a camera
/// track raises the shot's virtual camera above every other one and gives the brain the shot's
/// blend; an audio track plays a cue on its source when playing enters it (a jump over a cue
/// plays nothing, so a skip stays quiet). So setting the time
/// (a skip, the inspector's scrub) leaves every bound object where playing to that time would.
///
/// Signals are raised before the tracks are evaluated, as playing time passes them, once each and
/// in time order, however many a frame spans, and also when the time is set forward while playing
/// (a skip does not lose them). Setting the time backwards re-arms the signals after it. A paused
/// director and Evaluate raise none.
///
/// At the end: with WrapMode::None the last moment is evaluated and playing stops; Hold stays
/// on the last moment, playing; Loop starts again from 0 (signals raised again in each round).
/// One frame plays a loop through at most four times: rounds beyond those are skipped, signals
/// and all, and the time lands where it would have, so no duration (a timeline made in code may
/// be far shorter than a frame) can hold a frame.
/// Disabling the director stops it.
class Director final : public Behaviour {
public:
    enum class WrapMode { None, Hold, Loop };

    /// Name of the timeline asset (content/timelines/<name>.json); "" is none.
    std::string timeline;
    WrapMode wrapMode = WrapMode::None;
    /// Starts playing from 0 whenever the director is enabled.
    bool playOnAwake = false;
    /// Objects of the tracks, by stream name; set in the scene file or by SetBinding.
    std::vector<DirectorBinding> bindings;
    /// Event lists of the signals, by signal name.
    std::vector<DirectorSignal> signals;

    /// The asset that plays, loaded on first use; nullptr when there is none or it is broken
    /// (the error is in the log, naming the file and the place).
    const TimelineAsset* timelineAsset();
    /// Plays an asset made in code instead of `timeline`.
    void SetTimelineAsset(std::shared_ptr<const TimelineAsset> asset);

    /// Binds the track of `streamName` to `object`; nullptr unbinds it.
    void SetBinding(const std::string& streamName, GameObject* object);
    /// The object bound to the stream, or nullptr.
    GameObject* Binding(const std::string& streamName) const;

    /// Starts playing from the current time (from 0 after Stop or the end), evaluating at once.
    void Play();
    /// Holds the time where it is; Play goes on from there.
    void Pause();
    /// Ends playing, back to time 0: the cameras it raised go back to their own priorities and
    /// the brain to its own blend. Cues already started play out.
    void Stop();
    bool isPlaying() const { return playing_; }

    /// Seconds into the timeline.
    double time() const { return time_; }
    /// Sets the time (clamped to the duration) and evaluates there; see the class comment for
    /// signals.
    void SetTime(double seconds);
    /// The asset's duration in seconds; 0 without an asset.
    double duration();
    /// Applies every track at the current time, raising no signal.
    void Evaluate();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct TrackState {
        int lastState = -1;  // the animation state clip last asked for
        int lastCue = -1;    // the audio cue last played
    };
    struct RaisedCamera {
        Ref<VirtualCamera> camera;
        int priority = 0;  // what it had before the director raised it
    };

    void EnsureAsset();
    void ResetTrackStates();
    // `continuous`: the time was reached by playing on, so animator states cross-fade and audio
    // cues play; after a jump states switch at once and cues stay silent.
    void EvaluateTracks(bool continuous);
    void EvaluateTrack(const TimelineTrack& track, TrackState& state, bool continuous);
    void EvaluateCamera(const TimelineTrack& track, TrackState& state);
    // Raises the signals in [from, to) (from excluded when `fromIncluded` is false), in order.
    void RaiseSignals(double from, double to, bool fromIncluded);
    void RaiseSignal(const std::string& name);
    void ReleaseCameras();

    std::shared_ptr<const TimelineAsset> asset_;
    std::string resolvedName_;
    bool playing_ = false;
    double time_ = 0.0;
    bool atStart_ = true;      // nothing at time_ has been raised yet
    std::uint64_t epoch_ = 0;  // bumped by Stop, which a track or a signal may call midway
    std::vector<TrackState> trackStates_;
    std::vector<RaisedCamera> raised_;
    Ref<CameraBrain> brain_;
    CameraBlendDefinition brainBlend_;  // the brain's own blend while a shot's replaces it
};

}  // namespace engine
