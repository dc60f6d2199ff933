/*
 * Answers where a moment falls on a timeline track, and builds those tracks from JSON. Each lookup
 * is a binary search that relies on its list being in time order and changes nothing, so any time
 * can be asked for in any order. Parsing goes from the root to the tracks to their elements, and
 * every list is checked for order as it grows, which is what lets the lookups skip such checks.
 * The duration comes last, because it is compared with the latest end among the tracks. The result
 * is handed out as a shared, constant asset.
 */
#include "engine/cutscene/TimelineAsset.h"

#include <algorithm>
#include <set>
#include <sstream>

#include "engine/serialization/JsonReader.h"

namespace engine {

// ---- Sampling ----

namespace {

// The index of the last element whose start is at or before `time`, or -1.
template <class T, class Start>
int LastStartingBy(const std::vector<T>& items, float time, Start start) {
    // upper_bound finds the first element starting after `time`, so the one before it is the
    // answer. With starts 0, 2, 2, 5 and time 2 it stops at index 3 and the result is 2: of equal
    // starts the later one wins. An unsorted list would give a meaningless index.
    auto it = std::upper_bound(items.begin(), items.end(), time,
                               [&](float t, const T& item) { return t < start(item); });
    // An empty list, or a time before the first start, gives 0 - 1 = -1.
    return static_cast<int>(it - items.begin()) - 1;
}

}  // namespace

// The caller must make sure there are keys: a track may be read without any, and front() of an
// empty vector is undefined.
TransformKey TimelineTrack::Sample(float time) const {
    const int i = LastStartingBy(keys, time, [](const TransformKey& k) { return k.time; });
    // Before the first key its placement is returned as it is, so the result carries the key's own
    // time, not the one asked for.
    if (i < 0) {
        return keys.front();
    }
    // This also guards the read of keys[i + 1] below.
    if (i + 1 >= static_cast<int>(keys.size())) {
        return keys.back();
    }
    const TransformKey& a = keys[static_cast<size_t>(i)];
    const TransformKey& b = keys[static_cast<size_t>(i) + 1];
    const float gap = b.time - a.time;
    // Keys at 2 s and 4 s sampled at 2.5 s give w = 0.5 / 2 = 0.25. Two keys at the same time make
    // a jump: up to that moment the blend runs towards the first of them, and from it on starts at
    // the second.
    const float w = gap > 0.0f ? (time - a.time) / gap : 1.0f;
    return {time, glm::mix(a.position, b.position, w), Slerp(a.rotation, b.rotation, w)};
}

// A state clip has no end, so it holds until the next one starts; -1 means that none has started
// yet.
int TimelineTrack::StateAt(float time) const {
    return LastStartingBy(states, time, [](const StateClip& c) { return c.start; });
}

// Checking the last span started is enough, because spans do not overlap and earlier ones have
// ended by then. With spans 1 to 3 and 3 to 5, time 3 belongs to the second; in a gap the result
// is -1.
int TimelineTrack::SpanAt(float time) const {
    const int i = LastStartingBy(spans, time, [](const TimelineSpan& s) { return s.start; });
    return i >= 0 && time < spans[static_cast<size_t>(i)].end ? i : -1;
}

int TimelineTrack::ShotAt(float time) const {
    const int i = LastStartingBy(shots, time, [](const CameraShot& s) { return s.span.start; });
    return i >= 0 && time < shots[static_cast<size_t>(i)].span.end ? i : -1;
}

// States and cues count by their start alone, as neither stores a length: a fade or a sound may
// run past this time. A track with nothing in it ends at 0.
float TimelineTrack::End() const {
    float end = 0.0f;
    for (const StateClip& c : states) {
        end = std::max(end, c.start);
    }
    for (const TransformKey& k : keys) {
        end = std::max(end, k.time);
    }
    for (const TimelineSpan& s : spans) {
        end = std::max(end, s.end);
    }
    for (const CameraShot& s : shots) {
        end = std::max(end, s.span.end);
    }
    for (const AudioCue& c : cues) {
        end = std::max(end, c.start);
    }
    for (const SignalMarker& m : markers) {
        end = std::max(end, m.time);
    }
    return end;
}

// ---- Reading ----

namespace {

// Seconds for messages, small ones included ("1e-09", not "0.000000").
std::string Seconds(float seconds) {
    std::ostringstream text;
    text << seconds;
    return text.str();
}

float ReadTime(const JsonValue& value) {
    const float t = value.Float();
    if (t < 0.0f) {
        value.Fail("expected a time of 0 s or more, found " + value.Text());
    }
    return t;
}

// Fails at `value` when `time` comes before `previous` in a list that must be in order.
void ExpectInOrder(const JsonValue& value, float previous, float time, const char* what) {
    // Equal times pass, so two markers or keys may share a moment and keep their order in the
    // file.
    if (time < previous) {
        value.Fail(std::string("expected ") + what + " in increasing time, found " +
                   std::to_string(time) + " after " + std::to_string(previous));
    }
}

TimelineSpan ReadSpan(const JsonValue& value, float previousEnd) {
    TimelineSpan span{ReadTime(value["start"]), ReadTime(value["end"])};
    // An empty span is refused too: with the end excluded, no time could ever fall inside it.
    if (span.end <= span.start) {
        value["end"].Fail("expected an end after the start (" + std::to_string(span.start) +
                          "), found " + value["end"].Text());
    }
    // The start is compared with the previous end, not the previous start, which rules out
    // overlap. After a span of 1 to 3, a start of 2 fails and a start of 3 passes.
    ExpectInOrder(value["start"], previousEnd, span.start, "spans that do not overlap");
    return span;
}

CameraBlendDefinition ReadBlend(const JsonValue& value) {
    CameraBlendDefinition blend;
    // A shot without a blend cuts. A blend object that leaves out a field keeps the default of
    // CameraBlendDefinition for it instead.
    if (value.IsNull()) {
        blend.m_Style = CameraBlendDefinition::Style::Cut;
        return blend;
    }
    value.ExpectObject();
    value.CheckKeys({"style", "time"});
    using Style = CameraBlendDefinition::Style;
    static const std::pair<const char*, Style> kStyles[] = {{"cut", Style::Cut},
                                                            {"easeInOut", Style::EaseInOut},
                                                            {"easeIn", Style::EaseIn},
                                                            {"easeOut", Style::EaseOut},
                                                            {"linear", Style::Linear}};
    if (value.Has("style")) {
        const std::string style = value["style"].String();
        auto it = std::find_if(std::begin(kStyles), std::end(kStyles),
                               [&](const auto& entry) { return style == entry.first; });
        // Fail must not return here, since the end iterator is dereferenced just below.
        if (it == std::end(kStyles)) {
            value["style"].Fail(
                "expected \"cut\", \"easeInOut\", \"easeIn\", \"easeOut\" or "
                "\"linear\", found " +
                value["style"].Text());
        }
        blend.m_Style = it->second;
    }
    if (value.Has("time")) {
        blend.m_Time = ReadTime(value["time"]);
    }
    return blend;
}

// Calls `read` for every element of the optional array `key` of `track`.
template <class Read>
void ForEachElement(const JsonValue& track, const char* key, Read read) {
    const JsonValue list = track[key];
    // A missing list leaves the track's vector empty, which is not an error.
    if (list.IsNull()) {
        return;
    }
    list.ExpectArray();
    for (size_t i = 0; i < list.size(); ++i) {
        const JsonValue element = list[i];
        element.ExpectObject();
        read(element);
    }
}

TimelineTrack ReadTrack(const JsonValue& value) {
    value.ExpectObject();
    TimelineTrack track;
    track.name = value["name"].String();
    if (track.name.empty()) {
        value["name"].Fail("expected a stream name, found an empty string");
    }
    static const std::pair<const char*, TrackKind> kKinds[] = {
        {"animation", TrackKind::Animation},
        {"activation", TrackKind::Activation},
        {"camera", TrackKind::Camera},
        {"audio", TrackKind::Audio},
        {"signal", TrackKind::Signal}};
    const std::string kind = value["kind"].String();
    auto it = std::find_if(std::begin(kKinds), std::end(kKinds),
                           [&](const auto& entry) { return kind == entry.first; });
    if (it == std::end(kKinds)) {
        value["kind"].Fail(
            "expected \"animation\", \"activation\", \"camera\", \"audio\" or \"signal\", found " +
            value["kind"].Text());
    }
    track.kind = it->second;
    switch (track.kind) {
        case TrackKind::Animation:
            // The allowed keys depend on the kind, so a list that belongs to another kind, such as
            // "spans" here, is not among them.
            value.CheckKeys({"name", "kind", "states", "keys"});
            ForEachElement(value, "states", [&](const JsonValue& e) {
                e.CheckKeys({"start", "state", "fade"});
                StateClip clip{ReadTime(e["start"]), e["state"].String(), 0.25f};
                if (e.Has("fade")) {
                    clip.fade = ReadTime(e["fade"]);
                }
                // The check comes before push_back, while back() is still the previous clip and
                // `clip` has not been moved from. The first element is compared with 0, which
                // ReadTime has already ensured.
                ExpectInOrder(e["start"], track.states.empty() ? 0.0f : track.states.back().start,
                              clip.start, "states");
                track.states.push_back(std::move(clip));
            });
            ForEachElement(value, "keys", [&](const JsonValue& e) {
                e.CheckKeys({"time", "position", "rotation"});
                TransformKey key{ReadTime(e["time"]), e["position"].Vector<3>(), kQuatIdentity};
                // A key without a rotation gets the identity, not the rotation of the key before
                // it.
                if (e.Has("rotation")) {
                    key.rotation = Euler(e["rotation"].Vector<3>());
                }
                ExpectInOrder(e["time"], track.keys.empty() ? 0.0f : track.keys.back().time,
                              key.time, "keys");
                track.keys.push_back(key);
            });
            break;
        case TrackKind::Activation:
            value.CheckKeys({"name", "kind", "spans"});
            ForEachElement(value, "spans", [&](const JsonValue& e) {
                e.CheckKeys({"start", "end"});
                track.spans.push_back(
                    ReadSpan(e, track.spans.empty() ? 0.0f : track.spans.back().end));
            });
            break;
        case TrackKind::Camera:
            value.CheckKeys({"name", "kind", "shots"});
            ForEachElement(value, "shots", [&](const JsonValue& e) {
                e.CheckKeys({"start", "end", "camera", "blend"});
                CameraShot shot;
                shot.span = ReadSpan(e, track.shots.empty() ? 0.0f : track.shots.back().span.end);
                shot.camera = e["camera"].String();
                shot.blend = ReadBlend(e["blend"]);
                track.shots.push_back(std::move(shot));
            });
            break;
        case TrackKind::Audio:
            value.CheckKeys({"name", "kind", "cues"});
            ForEachElement(value, "cues", [&](const JsonValue& e) {
                e.CheckKeys({"start", "clip", "volume"});
                AudioCue cue{ReadTime(e["start"]), e["clip"].String(), 1.0f};
                if (e.Has("volume")) {
                    // A volume out of range is clamped, not refused: 1.5 becomes 1.
                    cue.volume = std::clamp(e["volume"].Float(), 0.0f, 1.0f);
                }
                ExpectInOrder(e["start"], track.cues.empty() ? 0.0f : track.cues.back().start,
                              cue.start, "cues");
                track.cues.push_back(std::move(cue));
            });
            break;
        case TrackKind::Signal:
            value.CheckKeys({"name", "kind", "markers"});
            ForEachElement(value, "markers", [&](const JsonValue& e) {
                e.CheckKeys({"time", "signal"});
                SignalMarker marker{ReadTime(e["time"]), e["signal"].String()};
                ExpectInOrder(e["time"], track.markers.empty() ? 0.0f : track.markers.back().time,
                              marker.time, "markers");
                track.markers.push_back(std::move(marker));
            });
            break;
    }
    return track;
}

}  // namespace

TimelineAsset::LoadResult TimelineAsset::Load(const std::filesystem::path& path) {
    auto text = ReadContentFile(path);
    if (!text) {
        return Error(text.Error());
    }
    // The full path names the file in messages, while the stem becomes the asset's name:
    // "intro.json" gives "intro".
    return Parse(text.Value(), path.string(), path.stem().string());
}

TimelineAsset::LoadResult TimelineAsset::Parse(const std::string& text, const std::string& source,
                                               std::string name) {
    auto result = ReadJson<TimelineAsset>(text, source, [&](const JsonValue& root) {
        root.ExpectObject();
        root.CheckKeys({"duration", "tracks"});
        TimelineAsset asset;
        asset.name = name;
        const JsonValue trackValues = root["tracks"];
        // Unlike the lists inside a track, "tracks" has no null check before this, so it is
        // required. An empty array is accepted and gives a duration of 0.
        trackValues.ExpectArray();
        std::set<std::string> names;
        size_t longest = 0;  // the track whose end gives the duration when the file has none
        for (size_t i = 0; i < trackValues.size(); ++i) {
            TimelineTrack track = ReadTrack(trackValues[i]);
            // Objects are bound by stream name, so two tracks of one name could not be told apart.
            if (!names.insert(track.name).second) {
                trackValues[i]["name"].Fail("expected a stream name of its own, found \"" +
                                            track.name + "\" a second time");
            }
            // This keeps a running maximum. Ends of 4, 7 and 7 give a duration of 7 and `longest`
            // 1, the first track to reach it.
            if (track.End() > asset.duration) {
                asset.duration = track.End();
                longest = i;
            }
            asset.tracks.push_back(std::move(track));
        }
        const std::string shortest =
            "at least " + Seconds(kShortestDuration) + " s (1/240 s, the shortest frame) or 0";
        if (root.Has("duration")) {
            const float given = ReadTime(root["duration"]);
            // asset.duration still holds the latest track end here. With tracks ending at 7, a
            // given 10 is kept and adds 3 s after them, while 5 fails.
            if (given < asset.duration) {
                root["duration"].Fail("expected a duration that holds every track (at least " +
                                      std::to_string(asset.duration) + " s), found " +
                                      root["duration"].Text());
            }
            // A given 0 gets this far only when every track ends at 0, because the check above
            // refuses it otherwise.
            if (given > 0.0f && given < kShortestDuration) {
                root["duration"].Fail("expected a duration of " + shortest + ", found " +
                                      root["duration"].Text());
            }
            asset.duration = given;
        } else if (asset.duration > 0.0f && asset.duration < kShortestDuration) {
            // With no "duration" value to point at, the error is placed on the track that set the
            // length. `longest` is valid here, since a duration above 0 means that some track
            // assigned it.
            trackValues[longest].Fail("expected the tracks to last " + shortest +
                                      ", found this one ending at " + Seconds(asset.duration) +
                                      " s and no \"duration\"");
        }
        return asset;
    });
    if (!result) {
        return Error(result.Error());
    }
    return std::make_shared<const TimelineAsset>(std::move(result).Value());
}

}  // namespace engine
