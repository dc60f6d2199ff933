#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/animation/StateMachineBehaviour.h"

namespace engine {

// ---- Clips ----

namespace {

struct RootSample {
    Vec3 velocity{0.0f};
    float turn = 0.0f;
};

RootSample RootAt(const std::vector<RootMotionKey>& keys, double t) {
    if (t <= keys.front().time) {
        return {keys.front().velocity, keys.front().turnSpeed};
    }
    for (size_t i = 1; i < keys.size(); ++i) {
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
    Vec3 position(0.0f);
    double turn = 0.0;
    double from = 0.0;
    RootSample previous = RootAt(keys, 0.0);
    auto addUpTo = [&](double to) {
        const RootSample next = RootAt(keys, to);
        const double width = to - from;
        position += (previous.velocity + next.velocity) * static_cast<float>(0.5 * width);
        turn += 0.5 * (previous.turn + next.turn) * width;
        from = to;
        previous = next;
    };
    for (const RootMotionKey& key : keys) {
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

std::pair<Vec3, float> AnimationClip::RootMotion(double t0, double t1) const {
    if (root.empty() || t1 <= t0) {
        return {Vec3(0.0f), 0.0f};
    }
    // Unwrapped time: whole passes of a looping clip add the whole clip's motion.
    auto unwrapped = [this](double t) {
        if (!loop) {
            return RootIntegral(root, std::clamp(t, 0.0, static_cast<double>(length)));
        }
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
    return {p1 - p0, static_cast<float>(r1 - r0)};
}

std::optional<Quat> AnimationClip::Pose(HumanBodyBones bone, double t) const {
    for (const BoneTrack& track : bones) {
        if (track.bone != bone || track.keys.empty()) {
            continue;
        }
        const double local = loop ? t - std::floor(t / length) * length
                                  : std::clamp(t, 0.0, static_cast<double>(length));
        const std::vector<BoneKey>& keys = track.keys;
        if (local <= keys.front().time) {
            return keys.front().rotation;
        }
        for (size_t i = 1; i < keys.size(); ++i) {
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

void AnimationClip::EventsBetween(double t0, double t1,
                                  const std::function<void(const AnimationEvent&)>& fire) const {
    if (events.empty() || t1 <= t0) {
        return;
    }
    if (!loop) {
        for (const AnimationEvent& event : events) {
            if (event.time >= t0 && event.time < t1) {
                fire(event);
            }
        }
        return;
    }
    // An update spanning many passes (a long frame on a short clip) fires the events of the
    // last few passes only, so that one stalled frame cannot flood the receivers.
    constexpr double kMostPasses = 4.0;
    const double last = std::floor(t1 / length);
    for (double pass = std::max(std::floor(t0 / length), last - kMostPasses + 1.0); pass <= last;
         pass += 1.0) {
        for (const AnimationEvent& event : events) {
            const double at = pass * length + event.time;
            if (at >= t0 && at < t1) {
                fire(event);
            }
        }
    }
}

// ---- Lookups ----

int AnimatorControllerLayer::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const AnimatorControllerParameter* AnimatorController::FindParameter(
    std::string_view parameterName) const {
    for (const AnimatorControllerParameter& parameter : parameters) {
        if (parameter.name == parameterName) {
            return &parameter;
        }
    }
    return nullptr;
}

int AnimatorController::FindClip(std::string_view clipName) const {
    for (size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name == clipName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// ---- Reading files ----

namespace {

using Json = nlohmann::json;
using Pointer = Json::json_pointer;

struct ControllerError {
    std::string message;
};

std::string Found(const Json& j) {
    return std::string("found ") + j.type_name();
}

// Reads the JSON into a controller, checking every name it refers to. The first problem ends
// the parse, with a message that names the file and the JSON path.
class ControllerParser {
public:
    explicit ControllerParser(std::string source) : source_(std::move(source)) {}

    AnimatorController Parse(const Json& root, std::string name) {
        AnimatorController controller;
        controller.name = std::move(name);
        ExpectObject(root, Pointer());
        CheckKeys(root, Pointer(), {"parameters", "clips", "layers"});
        if (root.contains("parameters")) {
            ParseParameters(root["parameters"], Pointer("/parameters"), controller);
        }
        if (root.contains("clips")) {
            ParseClips(root["clips"], Pointer("/clips"), controller);
        }
        if (!root.contains("layers")) {
            Fail(Pointer(), "missing the \"layers\" array");
        }
        const Json& layers = root["layers"];
        const Pointer at("/layers");
        if (!layers.is_array() || layers.empty()) {
            Fail(at, "expected an array of at least one layer, " + Found(layers));
        }
        for (size_t i = 0; i < layers.size(); ++i) {
            controller.layers.push_back(ParseLayer(layers[i], at / i, controller));
        }
        return controller;
    }

    [[noreturn]] void Fail(const Pointer& at, const std::string& what) const {
        const std::string path = at.to_string();
        throw ControllerError{source_ + ": " + (path.empty() ? "/" : path) + ": " + what};
    }

private:
    void ExpectObject(const Json& j, const Pointer& at) const {
        if (!j.is_object()) {
            Fail(at, "expected an object, " + Found(j));
        }
    }

    // Calls parse(element, path) for each element of the optional array `key` of `j`.
    template <class Parse>
    void EachOf(const Json& j, const char* key, const char* what, const Pointer& at,
                Parse&& parse) {
        if (!j.contains(key)) {
            return;
        }
        const Json& array = j[key];
        if (!array.is_array()) {
            Fail(at / key, std::string("expected an array of ") + what + ", " + Found(array));
        }
        for (size_t i = 0; i < array.size(); ++i) {
            parse(array[i], at / key / i);
        }
    }

    void CheckKeys(const Json& j, const Pointer& at, std::initializer_list<std::string_view> keys) {
        for (const auto& [key, value] : j.items()) {
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                std::string known;
                for (std::string_view k : keys) {
                    known += (known.empty() ? "" : ", ") + std::string(k);
                }
                Fail(at / key, "unknown key; expected one of " + known);
            }
        }
    }

    std::string String(const Json& j, const Pointer& at) const {
        if (!j.is_string()) {
            Fail(at, "expected a string, " + Found(j));
        }
        return j.get<std::string>();
    }

    bool Bool(const Json& j, const Pointer& at) const {
        if (!j.is_boolean()) {
            Fail(at, "expected true or false, " + Found(j));
        }
        return j.get<bool>();
    }

    int Integer(const Json& j, const Pointer& at) const {
        if (!j.is_number_integer()) {
            Fail(at, "expected an integer, " + Found(j));
        }
        const auto value = j.get<long long>();
        if (value < INT_MIN || value > INT_MAX) {
            Fail(at, "expected an integer in the range of int");
        }
        return static_cast<int>(value);
    }

    float Number(const Json& j, const Pointer& at) const {
        if (!j.is_number()) {
            Fail(at, "expected a number, " + Found(j));
        }
        const auto value = j.get<double>();
        if (!std::isfinite(value) || std::abs(value) > 1e30) {
            Fail(at, "expected a finite number");
        }
        return static_cast<float>(value);
    }

    float Time(const Json& j, const Pointer& at, float length) const {
        const float t = Number(j, at);
        if (t < 0.0f || t > length) {
            Fail(at, "expected a time from 0 to the clip's length " + Format(length) + " s");
        }
        return t;
    }

    template <int N>
    glm::vec<N, float> Vector(const Json& j, const Pointer& at) const {
        if (!j.is_array() || j.size() != N) {
            Fail(at, "expected an array of " + std::to_string(N) + " numbers, " + Found(j));
        }
        glm::vec<N, float> v(0.0f);
        for (int i = 0; i < N; ++i) {
            v[i] = Number(j[static_cast<size_t>(i)], at / static_cast<size_t>(i));
        }
        return v;
    }

    static std::string Format(float value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }

    // ---- Parameters ----

    void ParseParameters(const Json& j, const Pointer& at, AnimatorController& controller) {
        ExpectObject(j, at);
        for (const auto& [name, spec] : j.items()) {
            const Pointer here = at / name;
            ExpectObject(spec, here);
            CheckKeys(spec, here, {"type", "default"});
            if (!spec.contains("type")) {
                Fail(here, "missing \"type\": float, int, bool or trigger");
            }
            AnimatorControllerParameter parameter;
            parameter.name = name;
            const std::string type = String(spec["type"], here / "type");
            const bool hasDefault = spec.contains("default");
            const Pointer defaultAt = here / "default";
            if (type == "float") {
                parameter.type = AnimatorControllerParameterType::Float;
                parameter.defaultFloat = hasDefault ? Number(spec["default"], defaultAt) : 0.0f;
            } else if (type == "int") {
                parameter.type = AnimatorControllerParameterType::Int;
                parameter.defaultInt = hasDefault ? Integer(spec["default"], defaultAt) : 0;
            } else if (type == "bool" || type == "trigger") {
                parameter.type = type == "bool" ? AnimatorControllerParameterType::Bool
                                                : AnimatorControllerParameterType::Trigger;
                parameter.defaultBool = hasDefault && Bool(spec["default"], defaultAt);
            } else {
                Fail(here / "type", "expected float, int, bool or trigger, found \"" + type + "\"");
            }
            controller.parameters.push_back(std::move(parameter));
        }
    }

    const AnimatorControllerParameter& Parameter(const AnimatorController& controller,
                                                 const Json& j, const Pointer& at) const {
        const std::string name = String(j, at);
        const AnimatorControllerParameter* parameter = controller.FindParameter(name);
        if (parameter == nullptr) {
            Fail(at, "no parameter '" + name + "' in \"parameters\"");
        }
        return *parameter;
    }

    // ---- Clips ----

    void ParseClips(const Json& j, const Pointer& at, AnimatorController& controller) {
        ExpectObject(j, at);
        for (const auto& [name, spec] : j.items()) {
            const Pointer here = at / name;
            ExpectObject(spec, here);
            CheckKeys(spec, here, {"length", "loop", "root", "bones", "events"});
            AnimationClip clip;
            clip.name = name;
            if (!spec.contains("length")) {
                Fail(here, "missing \"length\", the clip's length in seconds");
            }
            clip.length = Number(spec["length"], here / "length");
            if (clip.length <= 0.0f) {
                Fail(here / "length", "expected a length greater than 0 s");
            }
            if (spec.contains("loop")) {
                clip.loop = Bool(spec["loop"], here / "loop");
            }
            if (spec.contains("root")) {
                clip.root = ParseRoot(spec["root"], here / "root", clip.length);
            }
            if (spec.contains("bones")) {
                ParseBones(spec["bones"], here / "bones", clip);
            }
            EachOf(spec, "events", "events", here, [&](const Json& event, const Pointer& eventAt) {
                clip.events.push_back(ParseEvent(event, eventAt, clip.length));
            });
            std::stable_sort(
                clip.events.begin(), clip.events.end(),
                [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
            controller.clips.push_back(std::move(clip));
        }
    }

    RootMotionKey ParseRootKey(const Json& j, const Pointer& at, float length, bool timed) {
        ExpectObject(j, at);
        if (timed) {
            CheckKeys(j, at, {"time", "velocity", "turnSpeed"});
        } else {
            CheckKeys(j, at, {"velocity", "turnSpeed"});
        }
        RootMotionKey key;
        if (timed) {
            if (!j.contains("time")) {
                Fail(at, "missing \"time\"");
            }
            key.time = Time(j["time"], at / "time", length);
        }
        if (j.contains("velocity")) {
            key.velocity = Vector<3>(j["velocity"], at / "velocity");
        }
        if (j.contains("turnSpeed")) {
            key.turnSpeed = Number(j["turnSpeed"], at / "turnSpeed");
        }
        return key;
    }

    std::vector<RootMotionKey> ParseRoot(const Json& j, const Pointer& at, float length) {
        if (j.is_object()) {
            return {ParseRootKey(j, at, length, false)};
        }
        if (!j.is_array() || j.empty()) {
            Fail(at,
                 "expected {\"velocity\", \"turnSpeed\"} or an array of timed keys, " + Found(j));
        }
        std::vector<RootMotionKey> keys;
        for (size_t i = 0; i < j.size(); ++i) {
            keys.push_back(ParseRootKey(j[i], at / i, length, true));
            if (i > 0 && keys[i].time <= keys[i - 1].time) {
                Fail(at / i / "time", "expected keys in rising order of time");
            }
        }
        return keys;
    }

    void ParseBones(const Json& j, const Pointer& at, AnimationClip& clip) {
        ExpectObject(j, at);
        for (const auto& [boneName, keys] : j.items()) {
            const Pointer here = at / boneName;
            BoneTrack track;
            track.bone = Bone(boneName, here);
            if (!keys.is_array() || keys.empty()) {
                Fail(here, "expected an array of {\"time\", \"rotation\"} keys, " + Found(keys));
            }
            for (size_t i = 0; i < keys.size(); ++i) {
                const Pointer keyAt = here / i;
                ExpectObject(keys[i], keyAt);
                CheckKeys(keys[i], keyAt, {"time", "rotation"});
                if (!keys[i].contains("time") || !keys[i].contains("rotation")) {
                    Fail(keyAt, "a bone key needs \"time\" and \"rotation\"");
                }
                BoneKey key;
                key.time = Time(keys[i]["time"], keyAt / "time", clip.length);
                key.rotation = Euler(Vector<3>(keys[i]["rotation"], keyAt / "rotation"));
                if (i > 0 && key.time <= track.keys.back().time) {
                    Fail(keyAt / "time", "expected keys in rising order of time");
                }
                track.keys.push_back(key);
            }
            clip.bones.push_back(std::move(track));
        }
    }

    HumanBodyBones Bone(const std::string& name, const Pointer& at) const {
        for (int i = 0; i < kHumanBoneCount; ++i) {
            if (BoneName(static_cast<HumanBodyBones>(i)) == name) {
                return static_cast<HumanBodyBones>(i);
            }
        }
        Fail(at, "'" + name + "' is not a humanoid bone (Hips, Spine, LeftHand, ...)");
    }

    AnimationEvent ParseEvent(const Json& j, const Pointer& at, float length) {
        ExpectObject(j, at);
        CheckKeys(j, at, {"time", "function", "argument"});
        if (!j.contains("time") || !j.contains("function")) {
            Fail(at, "an event needs \"time\" and \"function\"");
        }
        AnimationEvent event;
        event.time = Time(j["time"], at / "time", length);
        event.function = String(j["function"], at / "function");
        if (event.function.empty()) {
            Fail(at / "function", "expected the name of a method");
        }
        if (j.contains("argument")) {
            event.argument = String(j["argument"], at / "argument");
        }
        return event;
    }

    // ---- Layers and states ----

    AnimatorControllerLayer ParseLayer(const Json& j, const Pointer& at,
                                       const AnimatorController& controller) {
        ExpectObject(j, at);
        CheckKeys(j, at, {"name", "weight", "ikPass", "defaultState", "states"});
        AnimatorControllerLayer layer;
        layer.name = j.contains("name") ? String(j["name"], at / "name")
                                        : "Layer " + std::to_string(controller.layers.size());
        if (j.contains("weight")) {
            layer.weight = Number(j["weight"], at / "weight");
            if (layer.weight < 0.0f || layer.weight > 1.0f) {
                Fail(at / "weight", "expected a weight from 0 to 1");
            }
        }
        if (j.contains("ikPass")) {
            layer.ikPass = Bool(j["ikPass"], at / "ikPass");
        }
        if (!j.contains("states") || !j["states"].is_object() || j["states"].empty()) {
            Fail(at / "states", "expected an object of at least one state by name");
        }
        const Json& states = j["states"];
        // Names first, so that transitions may lead to states written after them.
        for (const auto& [name, spec] : states.items()) {
            layer.states.push_back(AnimatorState{name, {}, 1.0f, {}, {}});
        }
        if (!j.contains("defaultState")) {
            Fail(at, "missing \"defaultState\"");
        }
        layer.defaultState = State(layer, j["defaultState"], at / "defaultState");
        size_t index = 0;
        for (const auto& [name, spec] : states.items()) {
            ParseState(spec, at / "states" / name, controller, layer, layer.states[index++]);
        }
        return layer;
    }

    int State(const AnimatorControllerLayer& layer, const Json& j, const Pointer& at) const {
        const std::string name = String(j, at);
        const int index = layer.FindState(name);
        if (index < 0) {
            Fail(at, "no state '" + name + "' in this layer");
        }
        return index;
    }

    void ParseState(const Json& j, const Pointer& at, const AnimatorController& controller,
                    const AnimatorControllerLayer& layer, AnimatorState& state) {
        ExpectObject(j, at);
        CheckKeys(j, at, {"motion", "speed", "behaviours", "transitions"});
        if (!j.contains("motion")) {
            Fail(at, "missing \"motion\": a clip name or a blend");
        }
        state.motion = ParseMotion(j["motion"], at / "motion", controller);
        if (j.contains("speed")) {
            state.speed = Number(j["speed"], at / "speed");
            if (state.speed < 0.0f) {
                Fail(at / "speed", "expected a speed of 0 or more");
            }
        }
        EachOf(j, "behaviours", "state behaviours", at,
               [&](const Json& spec, const Pointer& specAt) {
                   state.behaviours.push_back(ParseBehaviour(spec, specAt));
               });
        EachOf(j, "transitions", "transitions", at, [&](const Json& spec, const Pointer& specAt) {
            state.transitions.push_back(ParseTransition(spec, specAt, controller, layer));
        });
    }

    Motion ParseMotion(const Json& j, const Pointer& at, const AnimatorController& controller) {
        Motion motion;
        if (j.is_string()) {
            const std::string clip = j.get<std::string>();
            motion.clip = controller.FindClip(clip);
            if (motion.clip < 0) {
                Fail(at, "no clip '" + clip + "' in \"clips\"");
            }
            return motion;
        }
        if (!j.is_object()) {
            Fail(at, "expected a clip name or {\"blend\", \"children\"}, " + Found(j));
        }
        CheckKeys(j, at, {"blend", "children"});
        if (!j.contains("blend") || !j.contains("children")) {
            Fail(at, "a blend needs \"blend\" (a float parameter) and \"children\"");
        }
        const AnimatorControllerParameter& parameter =
            Parameter(controller, j["blend"], at / "blend");
        if (parameter.type != AnimatorControllerParameterType::Float) {
            Fail(at / "blend", "a blend needs a float parameter; '" + parameter.name + "' is not");
        }
        motion.parameter = parameter.name;
        const Json& children = j["children"];
        if (!children.is_array() || children.empty()) {
            Fail(at / "children", "expected an array of at least one child, " + Found(children));
        }
        for (size_t i = 0; i < children.size(); ++i) {
            const Pointer here = at / "children" / i;
            ExpectObject(children[i], here);
            CheckKeys(children[i], here, {"threshold", "motion"});
            if (!children[i].contains("threshold") || !children[i].contains("motion")) {
                Fail(here, "a blend child needs \"threshold\" and \"motion\"");
            }
            BlendChild child;
            child.threshold = Number(children[i]["threshold"], here / "threshold");
            if (i > 0 && child.threshold <= motion.children.back().threshold) {
                Fail(here / "threshold", "expected thresholds in rising order");
            }
            child.motion = ParseMotion(children[i]["motion"], here / "motion", controller);
            motion.children.push_back(std::move(child));
        }
        return motion;
    }

    StateBehaviourSpec ParseBehaviour(const Json& j, const Pointer& at) {
        ExpectObject(j, at);
        if (!j.contains("type")) {
            Fail(at, "missing \"type\", the state behaviour's class");
        }
        const std::string typeName = String(j["type"], at / "type");
        const TypeInfo* type = TypeRegistry::Get().Find(typeName);
        if (type == nullptr || !IsStateBehaviourType(*type)) {
            Fail(at / "type", "unknown state behaviour type '" + typeName + "'");
        }
        StateBehaviourSpec spec;
        spec.type = type;
        for (const auto& [key, value] : j.items()) {
            if (key == "type") {
                continue;
            }
            const FieldInfo* field = type->FindField(key);
            if (field == nullptr) {
                Fail(at / key, "'" + key + "' is not a field of " + typeName);
            }
            spec.fields.emplace_back(field, FieldFromJson(field->desc, value, at / key));
        }
        return spec;
    }

    FieldValue FieldFromJson(const TypeDesc& desc, const Json& j, const Pointer& at) const {
        switch (desc.kind) {
            case ValueKind::Bool:
                return {Bool(j, at)};
            case ValueKind::Int:
                return {Integer(j, at)};
            case ValueKind::Float:
                return {Number(j, at)};
            case ValueKind::String:
                return {String(j, at)};
            case ValueKind::Vector2:
                return {Vector<2>(j, at)};
            case ValueKind::Vector3:
                return {Vector<3>(j, at)};
            case ValueKind::Vector4:
                return {Vector<4>(j, at)};
            default:
                Fail(at,
                     "this field holds " + desc.Describe() + ", which controller files cannot set");
        }
    }

    AnimatorTransition ParseTransition(const Json& j, const Pointer& at,
                                       const AnimatorController& controller,
                                       const AnimatorControllerLayer& layer) {
        ExpectObject(j, at);
        CheckKeys(j, at, {"to", "duration", "exitTime", "conditions"});
        if (!j.contains("to")) {
            Fail(at, "missing \"to\", the destination state");
        }
        AnimatorTransition transition;
        transition.destination = State(layer, j["to"], at / "to");
        if (j.contains("duration")) {
            transition.duration = Number(j["duration"], at / "duration");
            if (transition.duration < 0.0f) {
                Fail(at / "duration", "expected a duration of 0 s or more");
            }
        }
        if (j.contains("exitTime")) {
            transition.exitTime = Number(j["exitTime"], at / "exitTime");
            if (*transition.exitTime < 0.0f) {
                Fail(at / "exitTime", "expected a normalized exit time of 0 or more");
            }
        }
        EachOf(j, "conditions", "conditions", at, [&](const Json& spec, const Pointer& specAt) {
            transition.conditions.push_back(ParseCondition(spec, specAt, controller));
        });
        if (!transition.exitTime && transition.conditions.empty()) {
            Fail(at,
                 "a transition needs an \"exitTime\" or at least one condition; without "
                 "either it would be taken at once, every update");
        }
        return transition;
    }

    AnimatorCondition ParseCondition(const Json& j, const Pointer& at,
                                     const AnimatorController& controller) {
        using Type = AnimatorControllerParameterType;
        ExpectObject(j, at);
        CheckKeys(j, at, {"parameter", "mode", "threshold"});
        if (!j.contains("parameter") || !j.contains("mode")) {
            Fail(at, "a condition needs \"parameter\" and \"mode\"");
        }
        AnimatorCondition condition;
        const AnimatorControllerParameter& parameter =
            Parameter(controller, j["parameter"], at / "parameter");
        condition.parameter = parameter.name;
        static const std::map<std::string, AnimatorConditionMode, std::less<>> kModes = {
            {"if", AnimatorConditionMode::If},
            {"ifNot", AnimatorConditionMode::IfNot},
            {"greater", AnimatorConditionMode::Greater},
            {"less", AnimatorConditionMode::Less},
            {"equals", AnimatorConditionMode::Equals},
            {"notEqual", AnimatorConditionMode::NotEqual},
        };
        const std::string mode = String(j["mode"], at / "mode");
        auto it = kModes.find(mode);
        if (it == kModes.end()) {
            Fail(at / "mode",
                 "expected if, ifNot, greater, less, equals or notEqual, found \"" + mode + "\"");
        }
        condition.mode = it->second;
        const bool onFlag = condition.mode == AnimatorConditionMode::If ||
                            condition.mode == AnimatorConditionMode::IfNot;
        const bool onEquality = condition.mode == AnimatorConditionMode::Equals ||
                                condition.mode == AnimatorConditionMode::NotEqual;
        const bool flag = parameter.type == Type::Bool || parameter.type == Type::Trigger;
        if (onFlag != flag || (onEquality && parameter.type != Type::Int)) {
            Fail(at / "mode", "'" + mode + "' does not apply to the parameter '" + parameter.name +
                                  "'; bools and triggers take if and ifNot, floats greater and "
                                  "less, ints greater, less, equals and notEqual");
        }
        if (!onFlag) {
            if (!j.contains("threshold")) {
                Fail(at, "missing \"threshold\"");
            }
            condition.threshold =
                parameter.type == Type::Int
                    ? static_cast<float>(Integer(j["threshold"], at / "threshold"))
                    : Number(j["threshold"], at / "threshold");
        } else if (j.contains("threshold")) {
            Fail(at / "threshold", "'" + mode + "' takes no threshold");
        }
        return condition;
    }

    std::string source_;
};

}  // namespace

AnimatorController::LoadResult AnimatorController::Parse(const std::string& text,
                                                         const std::string& source,
                                                         std::string name) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::parse_error& e) {
        return source + ": not valid JSON: " + e.what();
    }
    try {
        return std::make_shared<const AnimatorController>(
            ControllerParser(source).Parse(root, std::move(name)));
    } catch (const ControllerError& e) {
        return e.message;
    }
}

AnimatorController::LoadResult AnimatorController::Load(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return path.string() + ": cannot be opened";
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        return path.string() + ": read failed";
    }
    return Parse(text.str(), path.string(), path.stem().string());
}

}  // namespace engine
