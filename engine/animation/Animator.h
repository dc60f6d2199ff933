#pragma once

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/animation/HumanoidRig.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/core/Behaviour.h"

namespace engine {

/// The limbs whose ends the IK pass can place.
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

/// Plays an animator controller on a character: named parameters, a state machine per layer
/// with timed cross-fades, root motion, the IK pass, state behaviours and animation events.
///
/// Once per frame, in the animation step (after Update and the timed routines, before
/// LateUpdate), an enabled animator with a controller advances by Time::deltaTime() x speed:
///  1. every layer's states advance; fades finish; transitions whose conditions hold start
///  2. bones take the blended pose of the playing clips
///  3. root motion: when a component on this object overrides OnAnimatorMove, each such one is
///     called and may read deltaPosition()/deltaRotation(); otherwise, with applyRootMotion, the
///     object itself is moved by them
///  4. the IK pass: OnAnimatorIK(layer) on this object's components for each layer with an IK
///     pass, then the goals set there are reached; goals are cleared afterwards
///  5. state behaviour hooks and animation events, in the order they happened
/// The update runs in frames with a zero time step too (a paused game), moving nothing.
///
/// Parameters that were never set read as 0 or false (or the controller's default). Assigning a
/// controller, and enabling the animator again after it was disabled, start the controller
/// afresh: every parameter takes the controller's default (values of other names are dropped),
/// every layer enters its default state. Assigning none stops the state machine and keeps the
/// parameter values; they can still be set and read.
class Animator final : public Behaviour {
public:
    Animator();
    ~Animator() override;

    /// Name of the controller asset (content/animation/<name>.json), as scene files give it.
    /// Changing it loads and starts that controller at the animator's next update; "" is none.
    std::string controller;
    /// Whether the animator moves its object by the root motion when no component on the object
    /// takes OnAnimatorMove.
    bool applyRootMotion = true;
    /// Playback speed factor of everything the animator does: states, fades, root motion.
    /// Negative speeds count as 0; speeds past kMostAnimatorSpeed play at it, with a warning.
    float speed = 1.0f;

    // ---- Controller and avatar ----

    /// The controller that plays, or nullptr.
    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const;
    /// Starts `asset` afresh (see above); nullptr stops the state machine.
    void SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> asset);
    /// The avatar that maps bones; empty means the humanoid rig's mapping (Avatar::Humanoid()).
    /// Bones are found on this object or on a model nested below it (Avatar::FindBoneRoot).
    Avatar* avatar() const { return avatar_.Get(); }
    void SetAvatar(Ref<Avatar> value);
    /// Looks the bones up again; call after replacing the character's model.
    void Rebind();
    /// The transform of a bone of the character, or nullptr when the avatar does not map it or
    /// the object is missing.
    Transform* GetBoneTransform(HumanBodyBones bone);

    // ---- Parameters ----

    void SetFloat(const std::string& name, float value);
    /// Damped set: value := DampTowards(value, target, dampTime, deltaTime), i.e.
    ///   value + (target - value) * (1 - exp(-deltaTime / dampTime)).
    /// The value approaches the target smoothly with time constant dampTime (63% of the way in
    /// dampTime seconds, 95% in three), never overshoots, and reaches the same value for the same
    /// total time however it is split into frames. dampTime <= 0 sets the target at once.
    void SetFloat(const std::string& name, float target, float dampTime, float deltaTime);
    void SetBool(const std::string& name, bool value);
    void SetInteger(const std::string& name, int value);
    /// Sets a trigger: a bool that the first transition it lets through clears.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    float GetFloat(const std::string& name) const;
    bool GetBool(const std::string& name) const;
    int GetInteger(const std::string& name) const;

    // ---- States ----

    /// Number of layers of the controller (0 without one).
    int layerCount() const { return static_cast<int>(layers_.size()); }
    /// Switches `layer` to the state at once, from its start, ending any fade there.
    void Play(const std::string& stateName, int layer);
    void Play(const std::string& stateName) { Play(stateName, 0); }
    /// Starts a cross-fade of `seconds` (of animator time) from what `layer` plays now into the
    /// state, from its start. The current state is left at once (OnStateExit) but stays the
    /// current state, blending out, until the fade completes; 0 s switches at once. Asking
    /// again for the state the layer is already fading into lets that fade go on; asking during
    /// another fade keeps whichever side weighs more and fades from it. An unknown state is a
    /// warning in the log and changes nothing.
    void CrossFadeInFixedTime(const std::string& stateName, float seconds, int layer = 0);
    /// The state `layer` plays (the source while a fade runs).
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    /// The state `layer` is fading into; its name is empty when no fade runs.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    /// The current state's name, "" without a controller or for a layer that does not exist.
    std::string GetCurrentStateName(int layer) const;
    bool IsInTransition(int layer) const;

    // ---- Root motion ----

    /// World-space displacement of the root in this frame's update, from the playing states of
    /// layer 0 (blended during a fade).
    Vec3 deltaPosition() const { return deltaPosition_; }
    /// World-space turn of the root in this frame's update, about the object's up axis.
    Quat deltaRotation() const { return deltaRotation_; }

    // ---- IK ----
    // Goals hold for the IK solve of the current frame and are cleared after it; set them from
    // OnAnimatorIK. Weights are clamped to [0, 1]; a goal of weight 0 leaves the limb as animated.

    void SetIKPosition(AvatarIKGoal goal, Vec3 worldPosition);
    void SetIKRotation(AvatarIKGoal goal, Quat worldRotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    Vec3 GetIKPosition(AvatarIKGoal goal) const;
    Quat GetIKRotation(AvatarIKGoal goal) const;
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    /// Turns the head towards a world position, by the look-at weight (at most 70 degrees).
    void SetLookAtPosition(Vec3 worldPosition);
    void SetLookAtWeight(float weight);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AnimationSystem;

    struct Playback {
        int state = -1;  // -1: none
        double normalizedTime = 0.0;
        bool leaving = false;  // fading out: OnStateExit has run
    };
    struct LayerRuntime {
        Playback current;
        Playback next;  // the fade's destination; state -1 when no fade runs
        float fadeElapsed = 0.0f;
        float fadeDuration = 0.0f;
        // One instance of each state's behaviours, by state.
        std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours;
    };
    enum class CallKind { Enter, Update, Exit, Event };
    struct PendingCall {
        CallKind kind;
        int layer;
        int state;
        AnimatorStateInfo info;
        const AnimationClip* clip = nullptr;    // events
        const AnimationEvent* event = nullptr;  // events
    };
    struct IKGoal {
        Vec3 position{0.0f};
        Quat rotation = kQuatIdentity;
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
    };
    struct BoneBinding {
        Ref<Transform> transform;
        Quat rest = kQuatIdentity;  // the local rotation it had when it was found
    };

    /// One update of dt seconds of game time; called by the animation system.
    void Evaluate(float dt);
    void ResolveControllerName();
    void Restart();
    void Advance(int layerIndex, double dt);
    double PlaybackSpeed();
    void TryTransitions(int layerIndex);
    bool ConditionsHold(const AnimatorTransition& transition) const;
    void StartFade(int layerIndex, int state, float seconds);
    // Queues OnStateExit for a state that has not been left yet, and marks it left.
    void Leave(int layerIndex, Playback& playback);
    void ApplyPose();
    void MoveRoot();
    void RunIKPass();
    void SolveIK();
    void FlushCalls();
    void DispatchEvent(const PendingCall& call);
    void Queue(CallKind kind, int layerIndex, const Playback& playback);
    void WarnUndeclared(const std::string& name, AnimatorControllerParameterType type);

    // The layer or state index for an operation, or -1 with a warning in the log.
    int LayerIndexFor(int layer, const std::string& stateName, const char* operation);
    int StateIndexFor(int layer, const std::string& stateName, const char* operation);
    AnimatorStateInfo Info(int layerIndex, const Playback& playback) const;
    // Leaf clips of a state's motion with their weights, by the parameters now.
    void Leaves(const Motion& motion, float weight,
                std::vector<std::pair<int, float>>& leaves) const;
    double StateLength(const std::vector<std::pair<int, float>>& leaves) const;
    BoneBinding& Binding(HumanBodyBones bone);
    // Where the avatar's bone paths start: this object, or the model nested under it.
    Transform* BoneRoot();

    std::shared_ptr<const AnimatorController> asset_;
    std::string resolvedName_;      // the `controller` name last resolved
    std::uint64_t generation_ = 0;  // bumped on every start, to drop calls queued before it
    bool wasDisabled_ = false;
    bool flushing_ = false;
    std::vector<LayerRuntime> layers_;
    std::vector<LayerRuntime> retired_;  // replaced while their hooks ran; freed after them
    std::vector<PendingCall> pending_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, int, std::less<>> ints_;
    std::set<std::string, std::less<>> warned_;

    Vec3 rootDisplacement_{0.0f};  // this update's, in the character's frame
    double rootTurn_ = 0.0;        // degrees
    Vec3 deltaPosition_{0.0f};
    Quat deltaRotation_ = kQuatIdentity;

    static constexpr std::uint64_t kNever = ~std::uint64_t{0};
    Ref<Avatar> avatar_;
    Ref<Transform> boneRoot_;
    std::uint64_t boneRootSearchFrame_ = kNever;  // the frame of the last search
    std::array<BoneBinding, kHumanBoneCount> bones_;
    std::array<IKGoal, 4> goals_;
    Vec3 lookAtPosition_{0.0f};
    float lookAtWeight_ = 0.0f;
};

}  // namespace engine
