#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/cameras/CameraBlend.h"
#include "engine/core/Result.h"
#include "engine/math/Math.h"

namespace engine {

enum class TrackKind { Animation, Activation, Camera, Audio, Signal };

/// A span of a track's time, in seconds from the timeline's start; `end` is excluded.
struct TimelineSpan {
    float start = 0.0f;
    float end = 0.0f;
};

/// An animator state the bound animator cross-fades into at `start`.
struct StateClip {
    float start = 0.0f;
    std::string state;
    float fade = 0.25f;  ///< seconds of animator time
};

/// A placement of the bound object at `time`, in world space.
struct TransformKey {
    float time = 0.0f;
    Vec3 position{0.0f};
    Quat rotation = kQuatIdentity;
};

/// A shot of the virtual camera bound under `camera`, blended into over `blend`.
struct CameraShot {
    TimelineSpan span;
    std::string camera;
    CameraBlendDefinition blend;
};

/// An audio clip (an asset name) the bound audio source plays from `start`.
struct AudioCue {
    float start = 0.0f;
    std::string clip;
    float volume = 1.0f;
};

/// A named signal the director raises once when its time is passed.
struct SignalMarker {
    float time = 0.0f;
    std::string signal;
};

/// One output of a timeline, bound by its stream name to a scene object of the director.
struct TimelineTrack {
    std::string name;
    TrackKind kind = TrackKind::Animation;
    std::vector<StateClip> states;      ///< animation, by start
    std::vector<TransformKey> keys;     ///< animation, by time
    std::vector<TimelineSpan> spans;    ///< activation, by start, not overlapping
    std::vector<CameraShot> shots;      ///< camera, by start, not overlapping
    std::vector<AudioCue> cues;         ///< audio, by start
    std::vector<SignalMarker> markers;  ///< signal, by time

    /// The placement at `time`: linear between keys, held before the first and after the last.
    /// Needs at least one key.
    TransformKey Sample(float time) const;
    /// The index of the last element starting at or before `time`, or -1.
    int StateAt(float time) const;
    int SpanAt(float time) const;
    int ShotAt(float time) const;
    /// The time of the track's last key, clip end or marker.
    float End() const;
};

/// A cutscene: tracks over a duration. Immutable once loaded and shared by every director that
/// plays it.
///
/// File format (JSON), content/timelines/<name>.json:
///   { "duration": <s, optional: the end of the last track otherwise>,
///     "tracks": [ { "name": "<stream name, required, unique>",
///         "kind": "animation"|"activation"|"camera"|"audio"|"signal",
///         animation:  "states": [ {"start": <s>, "state": "<name>", "fade": <s>} ],
///                     "keys": [ {"time": <s>, "position": [x,y,z], "rotation": [x,y,z] deg} ]
///         activation: "spans": [ {"start": <s>, "end": <s>} ]
///         camera:     "shots": [ {"start": <s>, "end": <s>, "camera": "<stream name>",
///                     "blend": {"style": "cut"|"easeInOut"|"easeIn"|"easeOut"|"linear",
///                               "time": <s>}} ]
///         audio:      "cues": [ {"start": <s>, "clip": "<audio asset>", "volume": <0..1>} ]
///         signal:     "markers": [ {"time": <s>, "signal": "<name>"} ] } ] }
///   Times are >= 0; every list is in increasing time; spans and shots do not overlap. The
///   duration, given or taken from the tracks, is 0 or at least kShortestDuration.
struct TimelineAsset {
    using LoadResult = Result<std::shared_ptr<const TimelineAsset>>;

    /// The shortest duration a file may give other than 0: 1/240 s, a frame of the fastest
    /// displays. A timeline shorter than a frame cannot be seen to play; such a duration is a
    /// slip of the file's author.
    static constexpr float kShortestDuration = 1.0f / 240.0f;

    std::string name;
    float duration = 0.0f;
    std::vector<TimelineTrack> tracks;

    /// Reads a timeline file; the timeline is named after the file's stem. On failure the result
    /// is one message naming the file, the JSON path and what was expected there.
    static LoadResult Load(const std::filesystem::path& path);
    /// Parses timeline text; `source` names it in messages.
    static LoadResult Parse(const std::string& text, const std::string& source, std::string name);
};

}  // namespace engine
