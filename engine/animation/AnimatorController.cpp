/*
 * Turns animator controller JSON into an immutable AnimatorController and samples its clips over
 * time. Load reads the text and hands it to Parse, where ControllerParser fills in parameters,
 * then clips, then layers; that order matters because states and transitions refer to the earlier
 * sections by name. Clip names become indices, destination names become state indices, and
 * parameter names are checked but kept as strings. The clip methods rely on what the parser
 * enforces: lengths above zero, key times that rise strictly and events sorted by time. They keep
 * no playback position, so the caller supplies the clip times, which for a looping clip may run
 * far past its length.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>

#include "engine/animation/StateMachineBehaviour.h"
#include "engine/serialization/FieldReader.h"
#include "engine/serialization/JsonReader.h"

namespace engine {

// ---- Clips ----

namespace {

// The root curve's value at one instant, in the units of RootMotionKey but without a time.
struct RootSample {
    Vec3 velocity{0.0f};
    float turn = 0.0f;
};

// Samples the root curve at t, holding the first key's value before it and the last key's value
// after it. `keys` must not be empty, since front() and back() are read unconditionally.
RootSample RootAt(const std::vector<RootMotionKey>& keys, double t) {
    if (t <= keys.front().time) {
        return {keys.front().velocity, keys.front().turnSpeed};
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        // The first key later than t closes the segment, so keys[i - 1] is at or before t. With
        // keys at 1 s and 3 s, t = 1.5 gives f = 0.5 / 2 = 0.25. The division needs strictly
        // rising times, which ParseRoot enforces.
        if (t < keys[i].time) {
            const RootMotionKey& a = keys[i - 1];
            const RootMotionKey& b = keys[i];
            const auto f = static_cast<float>((t - a.time) / (b.time - a.time));
            return {LerpUnclamped(a.velocity, b.velocity, f),
                    LerpUnclamped(a.turnSpeed, b.turnSpeed, f)};
        }
    }
    return {keys.back().velocity, keys.back().turnSpeed};
}

// Exact integral of the piecewise-linear root curve from 0 to t (0 <= t <= length): the
// trapezoids between the curve's kinks.
std::pair<Vec3, double> RootIntegral(const std::vector<RootMotionKey>& keys, double t) {
    // For example, with a forward velocity of 0 at 0 s and 2 at 1 s, t = 2 adds a trapezoid of 0.5
    // * (0 + 2) * 1 = 1 up to the key and then the held stretch 0.5 * (2 + 2) * 1 = 2, for 3 units
    // in all.
    Vec3 position(0.0f);
    double turn = 0.0;
    double from = 0.0;
    RootSample previous = RootAt(keys, 0.0);
    // Adds the area from `from` to `to` and then moves both `from` and `previous` on, so calls
    // must come in rising order of time. The area is exact only if no key lies strictly between
    // the two ends.
    auto addUpTo = [&](double to) {
        const RootSample next = RootAt(keys, to);
        const double width = to - from;
        position += (previous.velocity + next.velocity) * static_cast<float>(0.5 * width);
        turn += 0.5 * (previous.turn + next.turn) * width;
        from = to;
        previous = next;
    };
    for (const RootMotionKey& key : keys) {
        // A key at 0 would add a slice of no width, and a key at or past t is left out because the
        // final slice ends at t itself. A first key later than 0 still counts: the stretch before
        // it holds that key's value.
        if (key.time > from && key.time < t) {
            addUpTo(key.time);
        }
    }
    if (t > from) {
        addUpTo(t);
    }
    return {position, turn};
}

}  // namespace

// Takes the difference of two integrals measured from time 0, so consecutive intervals add up to
// the motion of the whole span. An empty or backward interval, like a clip without root keys,
// gives no motion. The displacement is a plain integral of the velocities; the turn is returned
// beside it and does not rotate it.
std::pair<Vec3, float> AnimationClip::RootMotion(double t0, double t1) const {
    if (root.empty() || t1 <= t0) {
        return {Vec3(0.0f), 0.0f};
    }
    // Unwrapped time: whole passes of a looping clip add the whole clip's motion.
    auto unwrapped = [this](double t) {
        // Clamping makes an interval wholly past the end give the same integral twice, hence zero
        // motion.
        if (!loop) {
            return RootIntegral(root, std::clamp(t, 0.0, static_cast<double>(length)));
        }
        // With length 2 and a steady velocity of 1, t = 5 is 2 whole passes plus 1 s, so the
        // position is 1 + 2 * 2 = 5. From t0 = 1 the displacement is then 5 - 1 = 4.
        const double passes = std::floor(t / length);
        auto [position, turn] = RootIntegral(root, t - passes * length);
        if (passes > 0.0) {
            auto [fullPosition, fullTurn] = RootIntegral(root, length);
            position += fullPosition * static_cast<float>(passes);
            turn += fullTurn * passes;
        }
        return std::pair<Vec3, double>(position, turn);
    };
    const auto [p0, r0] = unwrapped(t0);
    const auto [p1, r1] = unwrapped(t1);
    // The turn stays in double until after the subtraction, because the totals grow with each pass
    // of a looping clip while the difference between two updates stays small.
    return {p1 - p0, static_cast<float>(r1 - r0)};
}

// Uses the first track for the bone that has keys; an empty track is passed over as if it were
// absent. The result is a rotation to put on top of the rest rotation, and nullopt lets the caller
// tell "not animated" from "identity".
std::optional<Quat> AnimationClip::Pose(HumanBodyBones bone, double t) const {
    for (const BoneTrack& track : bones) {
        if (track.bone != bone || track.keys.empty()) {
            continue;
        }
        // Wrapping with floor also brings negative times into the clip: for length 2, t = -0.5
        // becomes -0.5 + 2 = 1.5. A looping clip does not interpolate across the seam; the last
        // key is held until the wrap, so a smooth loop needs matching first and last rotations.
        const double local = loop ? t - std::floor(t / length) * length
                                  : std::clamp(t, 0.0, static_cast<double>(length));
        const std::vector<BoneKey>& keys = track.keys;
        if (local <= keys.front().time) {
            return keys.front().rotation;
        }
        for (size_t i = 1; i < keys.size(); ++i) {
            // The comparison is strict, so a time exactly on a key starts the next segment with f
            // = 0 and returns that key's rotation. ParseBones refuses equal times, which keeps the
            // divisor above zero.
            if (local < keys[i].time) {
                const auto f = static_cast<float>((local - keys[i - 1].time) /
                                                  (keys[i].time - keys[i - 1].time));
                return Slerp(keys[i - 1].rotation, keys[i].rotation, f);
            }
        }
        return keys.back().rotation;
    }
    return std::nullopt;
}

// The interval is half open, so an update that ends on an event's time leaves it to the next
// update, which starts there. Passing each update's t1 as the next t0 therefore avoids firing it
// twice. Non-finite times are turned away first because the pass arithmetic has no meaning for
// them.
void AnimationClip::EventsBetween(double t0, double t1,
                                  const std::function<void(const AnimationEvent&)>& fire) const {
    if (events.empty() || !std::isfinite(t0) || !std::isfinite(t1) || t1 <= t0) {
        return;
    }
    if (!loop) {
        // Time is not clamped here, so an event placed exactly at the clip's end fires once t1
        // goes beyond the length.
        for (const AnimationEvent& event : events) {
            if (event.time >= t0 && event.time < t1) {
                fire(event);
            }
        }
        return;
    }
    // An update spanning many passes (a long frame on a short clip) fires the events of the
    // last few passes only, so that one stalled frame cannot flood the receivers. The passes are
    // counted, not stepped through: far out, adding one pass to a double changes nothing, and
    // neighbouring passes round to the same one, whose events fire once.
    constexpr double kMostPasses = 4.0;
    const double first = std::floor(t0 / length);
    const double last = std::floor(t1 / length);
    // The cap is applied before the cast, since the raw difference may not fit in an int. For
    // length 1, t0 = 0.5 and t1 = 10.2, first is 0 and last is 10, so passes = min(10, 3) + 1 = 4
    // and the loop visits passes 7 to 10.
    const int passes = static_cast<int>(std::min(last - first, kMostPasses - 1.0)) + 1;
    // Negative infinity lets the first pass through whatever its number, including a negative one.
    double previous = -std::numeric_limits<double>::infinity();
    for (int back = passes - 1; back >= 0; --back) {
        const double pass = last - back;
        if (pass <= previous) {
            continue;
        }
        previous = pass;
        for (const AnimationEvent& event : events) {
            // Places the event in unwrapped time. The test then drops events of the first pass
            // that lie before t0 and events of the last pass that t1 has not gone beyond.
            const double at = pass * length + event.time;
            if (at >= t0 && at < t1) {
                fire(event);
            }
        }
    }
}

// ---- Lookups ----

int AnimatorControllerLayer::FindState(std::string_view stateName) const {
    // A linear search in which the first match wins. The index is what transitions and
    // defaultState store, so reordering `states` after parsing would make them point at other
    // states.
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const AnimatorControllerParameter* AnimatorController::FindParameter(
    std::string_view parameterName) const {
    // The pointer refers into `parameters` and stays valid only as long as that vector is not
    // changed. Null means there is no such parameter.
    for (const AnimatorControllerParameter& parameter : parameters) {
        if (parameter.name == parameterName) {
            return &parameter;
        }
    }
    return nullptr;
}

int AnimatorController::FindClip(std::string_view clipName) const {
    // Motion::clip stores this index, and -1 there marks a blend, so a failed search must be
    // checked before the result is stored.
    for (size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name == clipName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// ---- Reading files ----

namespace {

// Blend trees nested deeper than this are refused; real ones have two or three levels, and the
// reader and the animator recurse once per level.
constexpr int kMostBlendDepth = 64;

// Streams the number rather than using std::to_string, which would print 0.25 as "0.250000" in the
// messages.
std::string Format(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// Reads the JSON into a controller, checking every name it refers to. The first problem ends
// the parse, with a message that names the file and the JSON path.
class ControllerParser {
public:
    // Builds the controller section by section. The checks throughout this class rely on Fail not
    // returning: the lines after them use the value as already valid.
    AnimatorController Parse(const JsonValue& root, std::string name) {
        AnimatorController controller;
        controller.name = std::move(name);
        root.ExpectObject();
        // Refuses keys outside the list, so a misspelled optional key is reported instead of being
        // silently treated as absent.
        root.CheckKeys({"parameters", "clips", "layers"});
        if (root.Has("parameters")) {
            ParseParameters(root["parameters"], controller);
        }
        if (root.Has("clips")) {
            ParseClips(root["clips"], controller);
        }
        if (!root.Has("layers")) {
            root.Fail("missing the \"layers\" array");
        }
        const JsonValue layers = root["layers"];
        if (!layers.IsArray() || layers.size() == 0) {
            layers.Fail("expected an array of at least one layer, found " + layers.Kind());
        }
        for (size_t i = 0; i < layers.size(); ++i) {
            // ParseLayer sees the controller with all its parameters and clips but only the layers
            // before this one.
            controller.layers.push_back(ParseLayer(layers[i], controller));
        }
        return controller;
    }

private:
    // Calls parse(element) for each element of the optional array `key` of `j`.
    template <class Parse>
    static void EachOf(const JsonValue& j, const char* key, const char* what, Parse&& parse) {
        // An absent key counts as an empty list, whereas a key that is present but holds something
        // else is an error. `what` names the elements in that message.
        if (!j.Has(key)) {
            return;
        }
        const JsonValue array = j[key];
        if (!array.IsArray()) {
            array.Fail(std::string("expected an array of ") + what + ", found " + array.Kind());
        }
        for (size_t i = 0; i < array.size(); ++i) {
            parse(array[i]);
        }
    }

    // Both ends are allowed, so a key or event may sit exactly on the clip's end. The clip's
    // length must therefore be known before its keys and events are read.
    static float Time(const JsonValue& j, float length) {
        const float t = j.Float();
        if (t < 0.0f || t > length) {
            j.Fail("expected a time from 0 to the clip's length " + Format(length) + " s");
        }
        return t;
    }

    // ---- Parameters ----

    static void ParseParameters(const JsonValue& j, AnimatorController& controller) {
        j.ExpectObject();
        j.ForEachMember([&controller](const std::string& name, const JsonValue& spec) {
            spec.ExpectObject();
            spec.CheckKeys({"type", "default"});
            if (!spec.Has("type")) {
                spec.Fail("missing \"type\": float, int, bool or trigger");
            }
            AnimatorControllerParameter parameter;
            parameter.name = name;
            const JsonValue typeValue = spec["type"];
            const std::string type = typeValue.String();
            const bool hasDefault = spec.Has("default");
            // Indexed even when the key is absent; the value is read only behind hasDefault.
            const JsonValue defaultValue = spec["default"];
            if (type == "float") {
                parameter.type = AnimatorControllerParameterType::Float;
                parameter.defaultFloat = hasDefault ? defaultValue.Float() : 0.0f;
            } else if (type == "int") {
                parameter.type = AnimatorControllerParameterType::Int;
                parameter.defaultInt = hasDefault ? defaultValue.Int() : 0;
            } else if (type == "bool" || type == "trigger") {
                parameter.type = type == "bool" ? AnimatorControllerParameterType::Bool
                                                : AnimatorControllerParameterType::Trigger;
                // A trigger shares defaultBool with bools, so a file may start a trigger already
                // set. Without a default both start false.
                parameter.defaultBool = hasDefault && defaultValue.Bool();
            } else {
                typeValue.Fail("expected float, int, bool or trigger, found \"" + type + "\"");
            }
            controller.parameters.push_back(std::move(parameter));
        });
    }

    // Looks up the parameter that `j` names and fails at that place in the file if there is none.
    // The reference points into controller.parameters, which is complete before the layers are
    // read and does not grow after that.
    static const AnimatorControllerParameter& Parameter(const AnimatorController& controller,
                                                        const JsonValue& j) {
        const std::string name = j.String();
        const AnimatorControllerParameter* parameter = controller.FindParameter(name);
        if (parameter == nullptr) {
            j.Fail("no parameter '" + name + "' in \"parameters\"");
        }
        return *parameter;
    }

    // ---- Clips ----

    static void ParseClips(const JsonValue& j, AnimatorController& controller) {
        j.ExpectObject();
        j.ForEachMember([&controller](const std::string& name, const JsonValue& spec) {
            spec.ExpectObject();
            spec.CheckKeys({"length", "loop", "root", "bones", "events"});
            AnimationClip clip;
            clip.name = name;
            if (!spec.Has("length")) {
                spec.Fail("missing \"length\", the clip's length in seconds");
            }
            // Read before root, bones and events, which all check their times against it.
            clip.length = spec["length"].Float();
            // A zero length would make the looping code divide by zero when it counts passes.
            if (clip.length <= 0.0f) {
                spec["length"].Fail("expected a length greater than 0 s");
            }
            if (spec.Has("loop")) {
                clip.loop = spec["loop"].Bool();
            }
            if (spec.Has("root")) {
                clip.root = ParseRoot(spec["root"], clip.length);
            }
            if (spec.Has("bones")) {
                ParseBones(spec["bones"], clip);
            }
            EachOf(spec, "events", "events", [&clip](const JsonValue& event) {
                clip.events.push_back(ParseEvent(event, clip.length));
            });
            // Events may be written in any order, unlike keys, because EventsBetween needs them by
            // time to fire them in order. The stable sort keeps events of equal time in the order
            // they were read.
            std::stable_sort(
                clip.events.begin(), clip.events.end(),
                [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
            controller.clips.push_back(std::move(clip));
        });
    }

    // Reads one root key. Untimed keys keep time 0 and may not have a "time" at all. An omitted
    // velocity or turnSpeed means zero at that key, not a value carried over from its neighbours.
    static RootMotionKey ParseRootKey(const JsonValue& j, float length, bool timed) {
        j.ExpectObject();
        if (timed) {
            j.CheckKeys({"time", "velocity", "turnSpeed"});
        } else {
            j.CheckKeys({"velocity", "turnSpeed"});
        }
        RootMotionKey key;
        if (timed) {
            if (!j.Has("time")) {
                j.Fail("missing \"time\"");
            }
            key.time = Time(j["time"], length);
        }
        if (j.Has("velocity")) {
            key.velocity = j["velocity"].Vector<3>();
        }
        if (j.Has("turnSpeed")) {
            key.turnSpeed = j["turnSpeed"].Float();
        }
        return key;
    }

    static std::vector<RootMotionKey> ParseRoot(const JsonValue& j, float length) {
        // The constant form becomes a single key, which RootAt holds over the whole clip: a
        // velocity of 2 over a 3 s clip integrates to 6 units.
        if (j.IsObject()) {
            return {ParseRootKey(j, length, false)};
        }
        if (!j.IsArray() || j.size() == 0) {
            j.Fail("expected {\"velocity\", \"turnSpeed\"} or an array of timed keys, found " +
                   j.Kind());
        }
        std::vector<RootMotionKey> keys;
        for (size_t i = 0; i < j.size(); ++i) {
            keys.push_back(ParseRootKey(j[i], length, true));
            // Equal times are refused as well as falling ones, since RootAt divides by the gap
            // between neighbouring keys.
            if (i > 0 && keys[i].time <= keys[i - 1].time) {
                j[i]["time"].Fail("expected keys in rising order of time");
            }
        }
        return keys;
    }

    static void ParseBones(const JsonValue& j, AnimationClip& clip) {
        j.ExpectObject();
        j.ForEachMember([&clip](const std::string& boneName, const JsonValue& keys) {
            BoneTrack track;
            // The track's value is passed along only so that an unknown bone name is reported at
            // its place in the file.
            track.bone = Bone(boneName, keys);
            if (!keys.IsArray() || keys.size() == 0) {
                keys.Fail("expected an array of {\"time\", \"rotation\"} keys, found " +
                          keys.Kind());
            }
            for (size_t i = 0; i < keys.size(); ++i) {
                const JsonValue spec = keys[i];
                spec.ExpectObject();
                spec.CheckKeys({"time", "rotation"});
                if (!spec.Has("time") || !spec.Has("rotation")) {
                    spec.Fail("a bone key needs \"time\" and \"rotation\"");
                }
                BoneKey key;
                key.time = Time(spec["time"], clip.length);
                key.rotation = Euler(spec["rotation"].Vector<3>());
                // The new key is not in the track yet, so back() is the one before it.
                if (i > 0 && key.time <= track.keys.back().time) {
                    spec["time"].Fail("expected keys in rising order of time");
                }
                track.keys.push_back(key);
            }
            clip.bones.push_back(std::move(track));
        });
    }

    // Compares the name exactly with BoneName for each bone in turn. There is no return after
    // Fail, so the function depends on Fail leaving by other means.
    static HumanBodyBones Bone(const std::string& name, const JsonValue& at) {
        for (int i = 0; i < kHumanBoneCount; ++i) {
            if (BoneName(static_cast<HumanBodyBones>(i)) == name) {
                return static_cast<HumanBodyBones>(i);
            }
        }
        at.Fail("'" + name + "' is not a humanoid bone (Hips, Spine, LeftHand, ...)");
    }

    static AnimationEvent ParseEvent(const JsonValue& j, float length) {
        j.ExpectObject();
        j.CheckKeys({"time", "function", "argument"});
        if (!j.Has("time") || !j.Has("function")) {
            j.Fail("an event needs \"time\" and \"function\"");
        }
        AnimationEvent event;
        event.time = Time(j["time"], length);
        event.function = j["function"].String();
        // An empty name could not identify a method to call, so it is refused here rather than
        // when the event fires. An omitted argument stays an empty string.
        if (event.function.empty()) {
            j["function"].Fail("expected the name of a method");
        }
        if (j.Has("argument")) {
            event.argument = j["argument"].String();
        }
        return event;
    }

    // ---- Layers and states ----

    static AnimatorControllerLayer ParseLayer(const JsonValue& j,
                                              const AnimatorController& controller) {
        j.ExpectObject();
        j.CheckKeys({"name", "weight", "ikPass", "defaultState", "states"});
        AnimatorControllerLayer layer;
        // The layer being read has not been added yet, so the size equals its index: the first
        // unnamed layer becomes "Layer 0" when it comes first.
        layer.name = j.Has("name") ? j["name"].String()
                                   : "Layer " + std::to_string(controller.layers.size());
        if (j.Has("weight")) {
            layer.weight = j["weight"].Float();
            if (layer.weight < 0.0f || layer.weight > 1.0f) {
                j["weight"].Fail("expected a weight from 0 to 1");
            }
        }
        if (j.Has("ikPass")) {
            layer.ikPass = j["ikPass"].Bool();
        }
        const JsonValue states = j["states"];
        if (!states.IsObject() || states.size() == 0) {
            states.Fail("expected an object of at least one state by name");
        }
        // Names first, so that transitions may lead to states written after them.
        states.ForEachMember([&layer](const std::string& name, const JsonValue&) {
            // Positional initialization in the order name, motion, speed, transitions, behaviours;
            // a member added in the middle of AnimatorState would shift these values.
            layer.states.push_back(AnimatorState{name, {}, 1.0f, {}, {}});
        });
        if (!j.Has("defaultState")) {
            j.Fail("missing \"defaultState\"");
        }
        // Must follow the pass that collects the names, because State searches layer.states.
        layer.defaultState = State(layer, j["defaultState"]);
        size_t index = 0;
        states.ForEachMember([&](const std::string&, const JsonValue& spec) {
            // The index pairs each spec with its state, so both passes must visit the members in
            // the same order. The vector has its final size by now, so the reference to the
            // element stays valid while ParseState fills it in.
            ParseState(spec, controller, layer, layer.states[index++]);
        });
        return layer;
    }

    // Turns a state name into its index in this layer. Since only `layer` is searched, a
    // transition cannot lead into another layer.
    static int State(const AnimatorControllerLayer& layer, const JsonValue& j) {
        const std::string name = j.String();
        const int index = layer.FindState(name);
        if (index < 0) {
            j.Fail("no state '" + name + "' in this layer");
        }
        return index;
    }

    // Fills in a state whose name is already set. `state` is an element of layer.states, so
    // `layer` must be used only to look up names here, never to read states that may still be
    // unfilled.
    static void ParseState(const JsonValue& j, const AnimatorController& controller,
                           const AnimatorControllerLayer& layer, AnimatorState& state) {
        j.ExpectObject();
        j.CheckKeys({"motion", "speed", "behaviours", "transitions"});
        if (!j.Has("motion")) {
            j.Fail("missing \"motion\": a clip name or a blend");
        }
        // The outermost motion counts as level 1, so a blend at level 64 is accepted and one at
        // level 65 refused. A clip name below the 64th blend is still fine, as it returns before
        // the depth check.
        state.motion = ParseMotion(j["motion"], controller, 1);
        if (j.Has("speed")) {
            state.speed = j["speed"].Float();
            // Zero is allowed and the upper limit is included.
            if (state.speed < 0.0f || state.speed > kMostAnimatorSpeed) {
                j["speed"].Fail("expected a speed from 0 to " + Format(kMostAnimatorSpeed) +
                                ", found " + Format(state.speed));
            }
        }
        EachOf(j, "behaviours", "state behaviours", [&state](const JsonValue& spec) {
            state.behaviours.push_back(ParseBehaviour(spec));
        });
        EachOf(j, "transitions", "transitions", [&](const JsonValue& spec) {
            state.transitions.push_back(ParseTransition(spec, controller, layer));
        });
    }

    // A string is a leaf and gives a clip index; an object is a blend, whose `clip` stays at -1
    // and whose children are parsed by the same method one level down. Checking the names here
    // means a finished motion has no unresolved clip or parameter.
    static Motion ParseMotion(const JsonValue& j, const AnimatorController& controller, int depth) {
        Motion motion;
        if (j.IsString()) {
            const std::string clip = j.String();
            motion.clip = controller.FindClip(clip);
            if (motion.clip < 0) {
                j.Fail("no clip '" + clip + "' in \"clips\"");
            }
            return motion;
        }
        if (!j.IsObject()) {
            j.Fail("expected a clip name or {\"blend\", \"children\"}, found " + j.Kind());
        }
        // Checked before the children are read, so the recursion stops at the limit however deep
        // the file goes.
        if (depth > kMostBlendDepth) {
            j.Fail("blends nested deeper than " + std::to_string(kMostBlendDepth) + " levels");
        }
        j.CheckKeys({"blend", "children"});
        if (!j.Has("blend") || !j.Has("children")) {
            j.Fail("a blend needs \"blend\" (a float parameter) and \"children\"");
        }
        const AnimatorControllerParameter& parameter = Parameter(controller, j["blend"]);
        if (parameter.type != AnimatorControllerParameterType::Float) {
            j["blend"].Fail("a blend needs a float parameter; '" + parameter.name + "' is not");
        }
        motion.parameter = parameter.name;
        const JsonValue children = j["children"];
        if (!children.IsArray() || children.size() == 0) {
            children.Fail("expected an array of at least one child, found " + children.Kind());
        }
        for (size_t i = 0; i < children.size(); ++i) {
            const JsonValue spec = children[i];
            spec.ExpectObject();
            spec.CheckKeys({"threshold", "motion"});
            if (!spec.Has("threshold") || !spec.Has("motion")) {
                spec.Fail("a blend child needs \"threshold\" and \"motion\"");
            }
            BlendChild child;
            child.threshold = spec["threshold"].Float();
            // Strictly rising thresholds keep the gap between two neighbouring children above zero
            // and the children in order, so no sorting is needed afterwards.
            if (i > 0 && child.threshold <= motion.children.back().threshold) {
                spec["threshold"].Fail("expected thresholds in rising order");
            }
            child.motion = ParseMotion(spec["motion"], controller, depth + 1);
            motion.children.push_back(std::move(child));
        }
        return motion;
    }

    // Checks the class against the type registry and collects its field values without creating an
    // object. The class must be registered before the controller is parsed, or its name is
    // reported as unknown.
    static StateBehaviourSpec ParseBehaviour(const JsonValue& j) {
        j.ExpectObject();
        if (!j.Has("type")) {
            j.Fail("missing \"type\", the state behaviour's class");
        }
        const std::string typeName = j["type"].String();
        const TypeInfo* type = TypeRegistry::Get().Find(typeName);
        if (type == nullptr || !IsStateBehaviourType(*type)) {
            j["type"].Fail("unknown state behaviour type '" + typeName + "'");
        }
        StateBehaviourSpec spec;
        spec.type = type;
        j.ForEachMember([&](const std::string& key, const JsonValue& value) {
            // "type" names the class; every other key is taken as a field name. A field that is
            // itself called "type" therefore cannot be set from the file.
            if (key == "type") {
                return;
            }
            const FieldInfo* field = type->FindField(key);
            if (field == nullptr) {
                value.Fail("'" + key + "' is not a field of " + typeName);
            }
            // The field's own description decides how the JSON is read, so the stored value is
            // paired with the field it was converted for.
            spec.fields.emplace_back(field, FieldFromJson(field->desc, value));
        });
        return spec;
    }

    static FieldValue FieldFromJson(const TypeDesc& desc, const JsonValue& j) {
        std::optional<FieldValue> plain = ReadPlainField(desc, j);
        // An empty result means that this kind of field cannot be written as a plain value, and
        // the message says what the field holds.
        if (!plain) {
            j.Fail("this field holds " + desc.Describe() + ", which controller files cannot set");
        }
        return std::move(*plain);
    }

    static AnimatorTransition ParseTransition(const JsonValue& j,
                                              const AnimatorController& controller,
                                              const AnimatorControllerLayer& layer) {
        j.ExpectObject();
        j.CheckKeys({"to", "duration", "exitTime", "conditions"});
        if (!j.Has("to")) {
            j.Fail("missing \"to\", the destination state");
        }
        AnimatorTransition transition;
        // The destination may be the state that owns the transition; only its existence in the
        // layer is checked.
        transition.destination = State(layer, j["to"]);
        if (j.Has("duration")) {
            // When omitted, the member's default of 0.25 s applies; an explicit 0 is accepted too.
            transition.duration = j["duration"].Float();
            if (transition.duration < 0.0f) {
                j["duration"].Fail("expected a duration of 0 s or more");
            }
        }
        if (j.Has("exitTime")) {
            // The optional keeps an exit time of 0 distinct from none. There is no upper limit, so
            // values above 1 are accepted.
            transition.exitTime = j["exitTime"].Float();
            if (*transition.exitTime < 0.0f) {
                j["exitTime"].Fail("expected a normalized exit time of 0 or more");
            }
        }
        EachOf(j, "conditions", "conditions", [&](const JsonValue& spec) {
            transition.conditions.push_back(ParseCondition(spec, controller));
        });
        if (!transition.exitTime && transition.conditions.empty()) {
            j.Fail(
                "a transition needs an \"exitTime\" or at least one condition; without "
                "either it would be taken at once, every update");
        }
        return transition;
    }

    // Reads one condition and checks that its mode suits the parameter's type. The parameter must
    // be resolved first, because both the mode check and the way the threshold is read depend on
    // its type.
    static AnimatorCondition ParseCondition(const JsonValue& j,
                                            const AnimatorController& controller) {
        using Type = AnimatorControllerParameterType;
        j.ExpectObject();
        j.CheckKeys({"parameter", "mode", "threshold"});
        if (!j.Has("parameter") || !j.Has("mode")) {
            j.Fail("a condition needs \"parameter\" and \"mode\"");
        }
        AnimatorCondition condition;
        const AnimatorControllerParameter& parameter = Parameter(controller, j["parameter"]);
        condition.parameter = parameter.name;
        static const std::map<std::string, AnimatorConditionMode, std::less<>> kModes = {
            {"if", AnimatorConditionMode::If},
            {"ifNot", AnimatorConditionMode::IfNot},
            {"greater", AnimatorConditionMode::Greater},
            {"less", AnimatorConditionMode::Less},
            {"equals", AnimatorConditionMode::Equals},
            {"notEqual", AnimatorConditionMode::NotEqual},
        };
        const JsonValue modeValue = j["mode"];
        const std::string mode = modeValue.String();
        auto it = kModes.find(mode);
        if (it == kModes.end()) {
            modeValue.Fail("expected if, ifNot, greater, less, equals or notEqual, found \"" +
                           mode + "\"");
        }
        condition.mode = it->second;
        const bool onFlag = condition.mode == AnimatorConditionMode::If ||
                            condition.mode == AnimatorConditionMode::IfNot;
        const bool onEquality = condition.mode == AnimatorConditionMode::Equals ||
                                condition.mode == AnimatorConditionMode::NotEqual;
        const bool flag = parameter.type == Type::Bool || parameter.type == Type::Trigger;
        // The first test refuses a flag mode on a number and a number mode on a flag, such as
        // "greater" on a bool. The second leaves equality to ints: "equals" on a float passes the
        // first test, as both sides are false, and fails here.
        if (onFlag != flag || (onEquality && parameter.type != Type::Int)) {
            modeValue.Fail("'" + mode + "' does not apply to the parameter '" + parameter.name +
                           "'; bools and triggers take if and ifNot, floats greater and "
                           "less, ints greater, less, equals and notEqual");
        }
        if (!onFlag) {
            if (!j.Has("threshold")) {
                j.Fail("missing \"threshold\"");
            }
            // Both number types share one float member, but an int parameter's threshold is read
            // as an int first.
            condition.threshold = parameter.type == Type::Int
                                      ? static_cast<float>(j["threshold"].Int())
                                      : j["threshold"].Float();
        } else if (j.Has("threshold")) {
            // Refused rather than ignored, so that a file cannot suggest a comparison that does
            // not take place.
            j["threshold"].Fail("'" + mode + "' takes no threshold");
        }
        return condition;
    }
};

}  // namespace

AnimatorController::LoadResult AnimatorController::Parse(const std::string& text,
                                                         const std::string& source,
                                                         std::string name) {
    // The lambda moves `name` out through the reference, so it can supply the name only once.
    // ReadJson yields either the finished controller or an error, which is passed on unchanged.
    auto parsed = ReadJson<AnimatorController>(text, source, [&name](const JsonValue& root) {
        return ControllerParser().Parse(root, std::move(name));
    });
    if (!parsed) {
        return Error(parsed.Error());
    }
    // Moves the controller into shared const storage; from here on, several animators can hold the
    // same one without copying its clips and states.
    return std::make_shared<const AnimatorController>(std::move(parsed).Value());
}

AnimatorController::LoadResult AnimatorController::Load(const std::filesystem::path& path) {
    auto text = ReadContentFile(path);
    if (!text) {
        return Error(text.Error());
    }
    // The full path identifies the file in messages, while the stem becomes the name:
    // "anim/Hero.json" gives "Hero". Only the last extension is dropped, so "Hero.anim.json" gives
    // "Hero.anim".
    return Parse(text.Value(), path.string(), path.stem().string());
}

}  // namespace engine
