#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/animation/HumanoidRig.h"
#include "engine/core/Result.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Math.h"

namespace engine {

// ---- Clips ----

/// Root motion at one time of a clip, in the character's own frame: x right, y up, z forward.
struct RootMotionKey {
    float time = 0.0f;       ///< seconds into the clip
    Vec3 velocity{0.0f};     ///< units per second
    float turnSpeed = 0.0f;  ///< degrees per second about the character's up axis, + turns right
};

/// A bone's local rotation at one time of a clip, on top of its rest rotation.
struct BoneKey {
    float time = 0.0f;
    Quat rotation = kQuatIdentity;
};

struct BoneTrack {
    HumanBodyBones bone = HumanBodyBones::Hips;
    std::vector<BoneKey> keys;  ///< by time; sampled linearly, held before the first and after
                                ///< the last
};

/// A method called by name on the animator's object when the clip passes `time`.
struct AnimationEvent {
    float time = 0.0f;
    std::string function;
    std::string argument;  ///< handed to a method that takes a string; methods without an
                           ///< argument are called too
};

/// A procedural animation: root motion and bone poses over time, with events.
struct AnimationClip {
    std::string name;
    float length = 1.0f;  ///< seconds, always > 0
    bool loop = false;
    /// Root motion keys by time, linear between keys and held outside them; none means no root
    /// motion.
    std::vector<RootMotionKey> root;
    std::vector<BoneTrack> bones;
    std::vector<AnimationEvent> events;  ///< by time

    /// Root displacement (in the character's frame) and turn in degrees while the clip plays
    /// from unwrapped clip time t0 to t1 (seconds; past `length` a looping clip repeats and a
    /// clip that does not loop stands still).
    std::pair<Vec3, float> RootMotion(double t0, double t1) const;
    /// The bone's pose rotation at clip time `t` (wrapped or clamped), or nothing when the clip
    /// has no track for it.
    std::optional<Quat> Pose(HumanBodyBones bone, double t) const;
    /// Calls `fire` for every event whose time the clip passes from unwrapped time t0
    /// (included) to t1 (excluded), in order.
    void EventsBetween(double t0, double t1,
                       const std::function<void(const AnimationEvent&)>& fire) const;
};

// ---- State machine ----

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

struct BlendChild;

/// What a state plays: one clip, or a 1D blend of motions over a float parameter. Every clip
/// under a blend plays in step (at the same normalized time).
struct Motion {
    int clip = -1;                     ///< index into AnimatorController::clips; -1 for a blend
    std::string parameter;             ///< the blend's float parameter
    std::vector<BlendChild> children;  ///< by increasing threshold
};

struct BlendChild {
    float threshold = 0.0f;
    Motion motion;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

/// A transition out of a state: taken when all conditions hold and, with an exit time, once
/// the state's normalized time has reached it. It cross-fades over `duration` seconds.
struct AnimatorTransition {
    int destination = -1;  ///< state index in the same layer
    float duration = 0.25f;
    std::optional<float> exitTime;
    std::vector<AnimatorCondition> conditions;
};

/// A state behaviour as the controller file gives it: a registered class and field values.
struct StateBehaviourSpec {
    const TypeInfo* type = nullptr;
    std::vector<std::pair<const FieldInfo*, FieldValue>> fields;
};

/// The fastest a state, or an animator, may play: this many times its clips' own speed. Faster
/// is a mistake in the numbers; controller files are refused past it and animators clamp to it.
inline constexpr float kMostAnimatorSpeed = 100.0f;

struct AnimatorState {
    std::string name;
    Motion motion;
    float speed = 1.0f;
    std::vector<AnimatorTransition> transitions;  ///< tried in order
    std::vector<StateBehaviourSpec> behaviours;
};

struct AnimatorControllerLayer {
    std::string name;
    /// How much this layer's pose replaces the layers below it, for the bones its clips move.
    float weight = 1.0f;
    /// Whether the animator calls OnAnimatorIK for this layer.
    bool ikPass = false;
    int defaultState = 0;
    std::vector<AnimatorState> states;

    /// The index of the state with this name, or -1.
    int FindState(std::string_view stateName) const;
};

/// An animator controller asset: parameters, clips and layers of states. Immutable once loaded
/// and shared by every animator that plays it.
///
/// File format (JSON), all keys optional unless stated:
///   { "parameters": { "<name>": {"type": "float"|"int"|"bool"|"trigger", "default": <value>} },
///     "clips": { "<name>": { "length": <s, required, > 0>, "loop": <bool>,
///         "root": {"velocity": [x,y,z], "turnSpeed": <deg/s>}            (constant), or
///         "root": [ {"time": <s>, "velocity": [x,y,z], "turnSpeed": <deg/s>}, ... ],
///         "bones": { "<HumanBodyBones name>": [ {"time": <s>, "rotation": [x,y,z] deg}, ...] },
///         "events": [ {"time": <s>, "function": "<method>", "argument": "<string>"} ] } },
///     "layers": [ { "name": "<name>", "weight": <0..1>, "ikPass": <bool>,
///         "defaultState": "<state, required>",
///         "states": { "<name>": { "motion": <motion, required>, "speed": <0..100>,
///             "behaviours": [ {"type": "<registered state behaviour>", "<field>": <value>} ],
///             "transitions": [ {"to": "<state, required>", "duration": <s>,
///                 "exitTime": <normalized>,
///                 "conditions": [ {"parameter": "<name>",
///                     "mode": "if"|"ifNot"|"greater"|"less"|"equals"|"notEqual",
///                     "threshold": <number>} ] } ] } } } ] }
///   A motion is a clip name, or {"blend": "<float parameter>",
///   "children": [ {"threshold": <number>, "motion": <motion>}, ... ]} with rising thresholds,
///   nested at most 64 deep.
///   A transition needs an exit time or at least one condition.
struct AnimatorController {
    using LoadResult = Result<std::shared_ptr<const AnimatorController>>;

    std::string name;
    std::vector<AnimatorControllerParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorControllerLayer> layers;

    const AnimatorControllerParameter* FindParameter(std::string_view parameterName) const;
    int FindClip(std::string_view clipName) const;

    /// Reads a controller file; the controller is named after the file's stem. On failure the
    /// result is one message naming the file, the JSON path (a JSON pointer such as
    /// "/layers/0/states/Jump/transitions/0/to") and what was expected there.
    static LoadResult Load(const std::filesystem::path& path);
    /// Parses controller text; `source` names it in messages.
    static LoadResult Parse(const std::string& text, const std::string& source, std::string name);
};

}  // namespace engine
