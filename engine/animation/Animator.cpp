#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/LimbIK.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {
namespace {

using ParameterType = AnimatorControllerParameterType;

// State behaviours may start fades whose enter hooks start further fades; a chain longer than
// this waits for the next update rather than spinning within one.
constexpr int kMostCallRounds = 8;
// The head never turns further than this towards a look-at position.
constexpr float kMostLookAtDegrees = 70.0f;

AnimationSystem& SystemOf(const Component& component) {
    return component.gameObject().scene().World().System<AnimationSystem>();
}

const char* TypeWord(ParameterType type) {
    switch (type) {
        case ParameterType::Float:
            return "float";
        case ParameterType::Int:
            return "int";
        case ParameterType::Bool:
            return "bool";
        case ParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// Bools and triggers share the map bools_, so setting one through the other's setter works and is
// not warned about.
bool IsFlag(ParameterType type) {
    return type == ParameterType::Bool || type == ParameterType::Trigger;
}

// A name that is not in the map reads as 0 or false. The lookup by string_view needs a map whose
// comparator accepts one.
template <class Map>
auto ValueOr(const Map& map, std::string_view name) {
    auto it = map.find(name);
    return it != map.end() ? it->second : typename Map::mapped_type{};
}

struct Limb {
    HumanBodyBones upper, middle, end;
    Vec3 bendHint;  // in the character's frame: elbows bend back and down, knees forward
};

// The bend hints are in the character's frame; SolveIK turns them into world space with the
// object's rotation.
Limb LimbOf(AvatarIKGoal goal) {
    switch (goal) {
        case AvatarIKGoal::LeftFoot:
            return {HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg,
                    HumanBodyBones::LeftFoot, kForward};
        case AvatarIKGoal::RightFoot:
            return {HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg,
                    HumanBodyBones::RightFoot, kForward};
        case AvatarIKGoal::LeftHand:
            return {HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm,
                    HumanBodyBones::LeftHand, Vec3(0.0f, -1.0f, -1.0f)};
        case AvatarIKGoal::RightHand:
            return {HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm,
                    HumanBodyBones::RightHand, Vec3(0.0f, -1.0f, -1.0f)};
    }
    // Reached for a value outside the four goals, which gets a value-initialised limb.
    return {};
}

}  // namespace

Animator::Animator() = default;
Animator::~Animator() = default;

// ---- Lifecycle ----

void Animator::Awake() {
    ResolveControllerName();
}

// The first enable keeps the states set up so far, with their queued Enter hooks. An enable after
// a disable starts the controller again from its default states and default parameters.
void Animator::OnEnable() {
    SystemOf(*this).Add(*this);
    if (wasDisabled_) {
        Restart();
    }
}

void Animator::OnDisable() {
    if (auto* system = gameObject().scene().World().FindSystem<AnimationSystem>()) {
        system->Remove(*this);
    }
    wasDisabled_ = true;
}

// ---- Controller and avatar ----

const std::shared_ptr<const AnimatorController>& Animator::runtimeAnimatorController() const {
    return asset_;
}

// Sets the public name and resolvedName_ along with the asset, so that the next
// ResolveControllerName sees no change and does not load by name over the asset given here.
// Passing the asset that is already playing restarts it.
void Animator::SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> asset) {
    asset_ = std::move(asset);
    controller = asset_ != nullptr ? asset_->name : std::string();
    resolvedName_ = controller;
    Restart();
}

// The name is a plain field that anyone may write, so a change is noticed by comparing it with the
// name resolved last. The methods that depend on the controller call this first.
void Animator::ResolveControllerName() {
    if (controller == resolvedName_) {
        return;
    }
    // Recorded before loading, so that a name that cannot be loaded is tried once and not on every
    // call.
    resolvedName_ = controller;
    asset_ = controller.empty() ? nullptr : SystemOf(*this).Controller(controller);
    Restart();
}

// Throws away the runtime of all layers and builds it again from asset_. It may be called from
// inside a hook, so callers up the stack must compare generation_ before they touch layers_ again.
void Animator::Restart() {
    ++generation_;
    // Queued calls hold state numbers and pointers into the clips of the previous asset, so they
    // must not outlive it.
    pending_.clear();
    // Behaviour instances may be running a hook right now (one of them swapped the
    // controller); they are freed once the hooks are done.
    if (flushing_) {
        for (LayerRuntime& layer : layers_) {
            retired_.push_back(std::move(layer));
        }
    }
    layers_.clear();
    deltaPosition_ = Vec3(0.0f);
    deltaRotation_ = kQuatIdentity;
    goals_ = {};
    lookAtWeight_ = 0.0f;
    // Without a controller the parameter values stay as they are; the next restart with a
    // controller replaces them by its defaults.
    if (asset_ == nullptr) {
        return;
    }
    floats_.clear();
    bools_.clear();
    ints_.clear();
    // A new controller gets its own warnings, even for names already reported under the last one.
    warned_.clear();
    for (const AnimatorControllerParameter& parameter : asset_->parameters) {
        switch (parameter.type) {
            case ParameterType::Float:
                floats_[parameter.name] = parameter.defaultFloat;
                break;
            case ParameterType::Int:
                ints_[parameter.name] = parameter.defaultInt;
                break;
            case ParameterType::Bool:
            case ParameterType::Trigger:
                bools_[parameter.name] = parameter.defaultBool;
                break;
        }
    }
    for (const AnimatorControllerLayer& layer : asset_->layers) {
        LayerRuntime runtime;
        runtime.current.state = layer.defaultState;
        for (const AnimatorState& state : layer.states) {
            // One entry for each state, empty or not, because Queue and FlushCalls index this list
            // by state number.
            auto& instances = runtime.behaviours.emplace_back();
            for (const StateBehaviourSpec& spec : state.behaviours) {
                // Each restart makes new instances, so anything a behaviour remembered is lost.
                // The fields from the asset are set before any hook can run.
                std::unique_ptr<StateMachineBehaviour> behaviour = CreateStateBehaviour(*spec.type);
                for (const auto& [field, value] : spec.fields) {
                    field->set(FieldSelf(*behaviour), value);
                }
                instances.push_back(std::move(behaviour));
            }
        }
        layers_.push_back(std::move(runtime));
    }
    // Enter is queued once the layers are in place and the parameters hold their defaults: Queue
    // looks into layers_, and Info weighs blend trees by the parameters.
    for (size_t i = 0; i < layers_.size(); ++i) {
        Queue(CallKind::Enter, static_cast<int>(i), layers_[i].current);
    }
}

// Rebind drops the bones found through the old mapping; each is looked up through the new one when
// it is next used.
void Animator::SetAvatar(Ref<Avatar> value) {
    avatar_ = value;
    Rebind();
}

void Animator::Rebind() {
    // Bones go back to rest first, so that a bone found again records its rest, not a pose.
    for (BoneBinding& binding : bones_) {
        if (Transform* bone = binding.transform.Get()) {
            bone->SetLocalRotation(binding.rest);
        }
        binding = {};
    }
    boneRoot_.Reset();
    // Lets BoneRoot search again even if it already failed in this frame.
    boneRootSearchFrame_ = kNever;
}

Transform* Animator::BoneRoot() {
    if (Transform* found = boneRoot_.Get()) {
        return found;
    }
    // The search walks the object's hierarchy; a character without a rig makes it once a frame
    // at most.
    const std::uint64_t frame = gameObject().scene().World().Clock().frameCount;
    if (boneRootSearchFrame_ == frame) {
        return nullptr;
    }
    boneRootSearchFrame_ = frame;
    const Avatar& mapping = avatar_ ? *avatar_ : Avatar::Humanoid();
    boneRoot_ = mapping.FindBoneRoot(transform());
    return boneRoot_.Get();
}

// Gives the cached bone, looking it up if it is missing; the transform stays null when the rig has
// no such bone. An index outside bones_ throws from at.
Animator::BoneBinding& Animator::Binding(HumanBodyBones bone) {
    BoneBinding& binding = bones_.at(static_cast<size_t>(bone));
    // A missing bone is looked for again on every use, so that a rig built (or a model put
    // back) after the animator started is found without a Rebind.
    if (!binding.transform) {
        const Avatar& mapping = avatar_ ? *avatar_ : Avatar::Humanoid();
        const std::string& path = mapping.BonePath(bone);
        // A bone without a path in the mapping skips the search for the root.
        Transform* from = path.empty() ? nullptr : BoneRoot();
        if (Transform* found = from != nullptr ? from->Find(path) : nullptr) {
            binding.transform = found;
            // The rotation at the moment of finding counts as rest. ApplyPose multiplies the
            // clips' rotations onto it, so a bone found while posed would carry that pose as an
            // offset.
            binding.rest = found->localRotation();
        }
    }
    return binding;
}

// The range check turns a bad value into null before Binding's at could throw.
Transform* Animator::GetBoneTransform(HumanBodyBones bone) {
    const int index = static_cast<int>(bone);
    if (index < 0 || index >= kHumanBoneCount) {
        return nullptr;
    }
    return Binding(bone).transform.Get();
}

// ---- Parameters ----

void Animator::WarnUndeclared(const std::string& name, ParameterType type) {
    // A controller named just before this set starts now, so that the set is not undone by
    // the controller's defaults at the next update.
    ResolveControllerName();
    // With no controller nothing is declared, so there is nothing to check; the setters store the
    // value all the same.
    if (asset_ == nullptr) {
        return;
    }
    const AnimatorControllerParameter* parameter = asset_->FindParameter(name);
    if (parameter != nullptr &&
        (parameter->type == type || (IsFlag(parameter->type) && IsFlag(type)))) {
        return;
    }
    // The insert succeeds once per name, which limits the log to one warning until the next
    // restart clears the set.
    if (warned_.insert(name).second) {
        Log::Warning("Animator on '" + this->name() + "': its controller '" + asset_->name +
                     "' has no " + TypeWord(type) + " parameter '" + name + "'" +
                     (parameter != nullptr
                          ? std::string(" ('") + name + "' is a " + TypeWord(parameter->type) + ")"
                          : std::string()));
    }
}

void Animator::SetFloat(const std::string& name, float value) {
    WarnUndeclared(name, ParameterType::Float);
    floats_[name] = value;
}

// The name is resolved before GetFloat reads, so that damping starts from the new controller's
// default and not from a value left by the old one.
void Animator::SetFloat(const std::string& name, float target, float dampTime, float deltaTime) {
    ResolveControllerName();
    SetFloat(name, DampTowards(GetFloat(name), target, dampTime, deltaTime));
}

void Animator::SetBool(const std::string& name, bool value) {
    WarnUndeclared(name, ParameterType::Bool);
    bools_[name] = value;
}

void Animator::SetInteger(const std::string& name, int value) {
    WarnUndeclared(name, ParameterType::Int);
    ints_[name] = value;
}

// The trigger stays set until a transition that tests it is taken, or until ResetTrigger. One set
// during a fade therefore waits for the fade to end.
void Animator::SetTrigger(const std::string& name) {
    WarnUndeclared(name, ParameterType::Trigger);
    bools_[name] = true;
}

void Animator::ResetTrigger(const std::string& name) {
    WarnUndeclared(name, ParameterType::Trigger);
    bools_[name] = false;
}

// The getters do not resolve a changed controller name; until a setter, a state request or the
// next update does so, they read the old values.
float Animator::GetFloat(const std::string& name) const {
    return ValueOr(floats_, name);
}
bool Animator::GetBool(const std::string& name) const {
    return ValueOr(bools_, name);
}
int Animator::GetInteger(const std::string& name) const {
    return ValueOr(ints_, name);
}

// ---- States ----

int Animator::LayerIndexFor(int layer, const std::string& stateName, const char* operation) {
    // Resolved first, so that the layer is checked against the controller now named and layers_
    // already matches it.
    ResolveControllerName();
    if (asset_ == nullptr) {
        Log::Warning("Animator on '" + name() + "': " + operation + " of '" + stateName +
                     "' needs a controller, and none is assigned");
        return -1;
    }
    if (layer < 0 || layer >= layerCount()) {
        Log::Warning("Animator on '" + name() + "': " + operation + " of '" + stateName +
                     "' on layer " + std::to_string(layer) + ", but controller '" + asset_->name +
                     "' has " + std::to_string(layerCount()) + " layer(s)");
        return -1;
    }
    return layer;
}

// Gives -1 after logging the reason. A result of 0 or more means that layer and state are both
// valid, and the callers index layers_ on the strength of that.
int Animator::StateIndexFor(int layer, const std::string& stateName, const char* operation) {
    if (LayerIndexFor(layer, stateName, operation) < 0) {
        return -1;
    }
    const int state = asset_->layers[static_cast<size_t>(layer)].FindState(stateName);
    if (state < 0) {
        Log::Warning("Animator on '" + name() + "': " + operation + ": no state '" + stateName +
                     "' in layer " + std::to_string(layer) + " of controller '" + asset_->name +
                     "'");
    }
    return state;
}

// Jumps to the state without a fade and cuts off any fade that is running. Playing the current
// state starts it again from 0, with an Exit and an Enter.
void Animator::Play(const std::string& stateName, int layer) {
    const int state = StateIndexFor(layer, stateName, "Play");
    if (state < 0) {
        return;
    }
    LayerRuntime& runtime = layers_[static_cast<size_t>(layer)];
    // The current state may have been left when a fade began; Leave then queues no second Exit.
    Leave(layer, runtime.current);
    Leave(layer, runtime.next);
    runtime.current = {state, 0.0, false};
    // An empty playback has a negative state number, which means that no fade is running.
    runtime.next = {};
    Queue(CallKind::Enter, layer, runtime.current);
}

void Animator::CrossFadeInFixedTime(const std::string& stateName, float seconds, int layer) {
    const int state = StateIndexFor(layer, stateName, "CrossFadeInFixedTime");
    if (state >= 0) {
        StartFade(layer, state, seconds);
    }
}

// Starts a fade from the current state, or from whichever side of a running fade is kept. Without
// a running fade, a state may fade into a fresh playback of itself.
void Animator::StartFade(int layerIndex, int state, float seconds) {
    LayerRuntime& runtime = layers_[static_cast<size_t>(layerIndex)];
    if (runtime.next.state >= 0) {
        if (runtime.next.state == state) {
            return;  // already on its way there
        }
        // Interrupted: the side that weighs more stays to fade out from. The current state
        // was left when the running fade began; the destination is left now if dropped.
        const float reached = runtime.fadeElapsed / std::max(runtime.fadeDuration, 1e-6f);
        if (reached >= 0.5f) {
            runtime.current = runtime.next;
        } else {
            // Its Enter was queued when the fade to it began, so it gets its Exit too.
            Leave(layerIndex, runtime.next);
        }
        runtime.next = {};
    }
    // Queues an Exit for a destination that has just become current; an older current state
    // already has its Exit and is passed over.
    Leave(layerIndex, runtime.current);
    // Written as a negation so that NaN also switches at once, since a fade of NaN seconds would
    // have no usable progress.
    if (!(seconds > 0.0f)) {
        runtime.current = {state, 0.0, false};
        Queue(CallKind::Enter, layerIndex, runtime.current);
        return;
    }
    runtime.next = {state, 0.0, false};
    runtime.fadeElapsed = 0.0f;
    runtime.fadeDuration = seconds;
    // Enter is queued when the fade begins, not when it ends, so both states count as entered or
    // left from this moment.
    Queue(CallKind::Enter, layerIndex, runtime.next);
}

// Queues at most one Exit for a playback. The flag also tells Advance to stop its events and
// Update hooks while it blends out.
void Animator::Leave(int layerIndex, Playback& playback) {
    if (playback.state >= 0 && !playback.leaving) {
        Queue(CallKind::Exit, layerIndex, playback);
        playback.leaving = true;
    }
}

// A layer out of range gives an empty info without a warning, and so does GetNextAnimatorStateInfo
// when no fade is running.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) {
        return {};
    }
    return Info(layer, layers_[static_cast<size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (layer < 0 || layer >= layerCount()) {
        return {};
    }
    return Info(layer, layers_[static_cast<size_t>(layer)].next);
}

std::string Animator::GetCurrentStateName(int layer) const {
    return GetCurrentAnimatorStateInfo(layer).name;
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() &&
           layers_[static_cast<size_t>(layer)].next.state >= 0;
}

// Flattens a motion into clips and weights that add up to the weight passed in, apart from
// rounding. A motion without a clip must have at least one child, with thresholds in rising order.
// Nested blends multiply their weights on the way down.
void Animator::Leaves(const Motion& motion, float weight,
                      std::vector<std::pair<int, float>>& leaves) const {
    if (weight <= 0.0f) {
        return;
    }
    if (motion.clip >= 0) {
        leaves.emplace_back(motion.clip, weight);
        return;
    }
    const std::vector<BlendChild>& children = motion.children;
    const float value = GetFloat(motion.parameter);
    if (value <= children.front().threshold) {
        Leaves(children.front().motion, weight, leaves);
        return;
    }
    for (size_t i = 1; i < children.size(); ++i) {
        if (value < children[i].threshold) {
            // With thresholds 2 and 6 and a value of 3, f is 0.25: the lower child gets 0.75 of
            // the weight and the upper 0.25. The value is at or above the lower threshold and
            // below the upper, so the two differ and the division is sound.
            const float f = InverseLerp(children[i - 1].threshold, children[i].threshold, value);
            Leaves(children[i - 1].motion, weight * (1.0f - f), leaves);
            Leaves(children[i].motion, weight * f, leaves);
            return;
        }
    }
    // A value at or past the last threshold ends here, and so does NaN, for which the comparisons
    // above are false.
    Leaves(children.back().motion, weight, leaves);
}

// The average of the clip lengths by weight: 0.75 of a 1.0 s clip and 0.25 of a 0.6 s clip make
// 0.9 s. The floor keeps Advance from dividing by zero when the clips have no length.
double Animator::StateLength(const std::vector<std::pair<int, float>>& leaves) const {
    double length = 0.0;
    for (const auto& [clip, weight] : leaves) {
        length += static_cast<double>(weight) * asset_->clips[static_cast<size_t>(clip)].length;
    }
    return std::max(length, 1e-6);
}

// Takes a snapshot for callers and hooks. The length follows the blend parameters as they stand
// now, so it can change from one call to the next.
AnimatorStateInfo Animator::Info(int layerIndex, const Playback& playback) const {
    if (asset_ == nullptr || playback.state < 0) {
        return {};
    }
    const AnimatorState& state =
        asset_->layers[static_cast<size_t>(layerIndex)].states[static_cast<size_t>(playback.state)];
    std::vector<std::pair<int, float>> leaves;
    Leaves(state.motion, 1.0f, leaves);
    AnimatorStateInfo info;
    info.name = state.name;
    info.normalizedTime = static_cast<float>(playback.normalizedTime);
    info.length = static_cast<float>(StateLength(leaves));
    // Among equal weights the first clip counts, the same choice that Advance makes for its
    // events.
    const auto dominant =
        std::max_element(leaves.begin(), leaves.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    info.loop =
        dominant != leaves.end() && asset_->clips[static_cast<size_t>(dominant->first)].loop;
    return info;
}

// Skips states without behaviours, which saves building an Info that nobody would receive.
void Animator::Queue(CallKind kind, int layerIndex, const Playback& playback) {
    if (playback.state < 0 || layers_[static_cast<size_t>(layerIndex)]
                                  .behaviours[static_cast<size_t>(playback.state)]
                                  .empty()) {
        return;
    }
    // The info is taken now and not at delivery, so a hook sees the playback as it was when the
    // call was queued.
    pending_.push_back({kind, layerIndex, playback.state, Info(layerIndex, playback)});
}

// ---- The update ----

void Animator::Evaluate(float dt) {
    ResolveControllerName();
    // Cleared before the check for a controller, so that an animator without one does not keep
    // reporting its last movement.
    deltaPosition_ = Vec3(0.0f);
    deltaRotation_ = kQuatIdentity;
    if (asset_ == nullptr) {
        return;
    }
    // Held for the whole update: a hook may swap the controller while clips are in use.
    const std::shared_ptr<const AnimatorController> keep = asset_;
    const std::uint64_t generation = generation_;
    // True once a hook has restarted or disabled the animator. The rest of the update is then
    // dropped, because it would work on layers that this update did not advance.
    auto interrupted = [this, generation] {
        return generation != generation_ || !IsActiveAndEnabled();
    };

    // A negative time step counts as 0, so playback does not run backwards.
    const double step = static_cast<double>(std::max(dt, 0.0f)) * PlaybackSpeed();
    // Advance adds the root motion of layer 0 to these two, in the object's own frame.
    rootDisplacement_ = Vec3(0.0f);
    rootTurn_ = 0.0;
    for (int i = 0; i < layerCount(); ++i) {
        Advance(i, step);
    }
    // Runs after the layers have advanced, so a state entered here starts at time 0. Layers go in
    // order and a taken transition clears its triggers, so a later layer no longer sees a trigger
    // used by an earlier one.
    for (int i = 0; i < layerCount(); ++i) {
        TryTransitions(i);
    }
    ApplyPose();

    // The turn is about the object's own up axis; the displacement is taken half way through
    // it, so that a curving walk does not drift outwards.
    const Transform& self = transform();
    const auto turn = static_cast<float>(rootTurn_);
    deltaRotation_ = AngleAxis(turn, self.up());
    // For a turn of 10 degrees the displacement is rotated by 5, then carried into world space by
    // the rotation the object has before MoveRoot.
    deltaPosition_ = self.rotation() * (AngleAxis(0.5f * turn, kUp) * rootDisplacement_);
    MoveRoot();
    if (interrupted()) {
        return;
    }
    // Comes after the root has moved, because the goals are world positions and the limbs must
    // reach them from the body's new place.
    RunIKPass();
    if (interrupted()) {
        return;
    }
    // Comes last, so that hooks see the finished pose and can swap the controller when no later
    // step needs the layers.
    FlushCalls();
}

// Limits the speed field to the range from 0 to kMostAnimatorSpeed. A negative speed quietly
// stands still, while one that is too large, or NaN, is also logged.
double Animator::PlaybackSpeed() {
    if (speed >= 0.0f && speed <= kMostAnimatorSpeed) {
        return speed;
    }
    if (speed < 0.0f) {
        return 0.0;
    }
    // NaN fails both tests above and arrives here, where it plays at 0.
    const float played = std::isnan(speed) ? 0.0f : kMostAnimatorSpeed;
    std::ostringstream text;
    text << speed;
    // The key holds the value, so each different excessive speed is reported once until the next
    // restart.
    if (warned_.insert("speed " + text.str()).second) {
        std::ostringstream message;
        message << "Animator on '" << name() << "': speed " << speed << " is past the most of "
                << kMostAnimatorSpeed << "; it plays at " << played;
        Log::Warning(message.str());
    }
    return played;
}

// Moves one layer on by step seconds: playback times, fade progress, root motion, and the events
// and Update hooks to deliver later.
void Animator::Advance(int layerIndex, double step) {
    LayerRuntime& runtime = layers_[static_cast<size_t>(layerIndex)];
    const AnimatorControllerLayer& layer = asset_->layers[static_cast<size_t>(layerIndex)];
    float fade = 0.0f;
    if (runtime.next.state >= 0) {
        // The step already includes the animator's speed, so at speed 2 a fade of 0.4 s is over in
        // 0.2 s. The speed of a single state does not affect it.
        runtime.fadeElapsed += static_cast<float>(step);
        fade = Clamp01(runtime.fadeElapsed / std::max(runtime.fadeDuration, 1e-6f));
    }
    std::vector<std::pair<int, float>> leaves;
    auto play = [&](Playback& playback, float weight) {
        const AnimatorState& state = layer.states[static_cast<size_t>(playback.state)];
        leaves.clear();
        // Taken at full weight, so that the state's length and leading clip do not depend on the
        // fade; the fade weight is applied to the root motion below.
        Leaves(state.motion, 1.0f, leaves);
        const double from = playback.normalizedTime;
        // With a step of 0.1 s, speed 1 and a length of 0.8 s the time grows by 0.125. It is not
        // wrapped: 2.25 is a quarter into the third pass.
        const double to = from + step * state.speed / StateLength(leaves);
        playback.normalizedTime = to;
        size_t dominant = 0;
        for (size_t k = 0; k < leaves.size(); ++k) {
            const AnimationClip& clip = asset_->clips[static_cast<size_t>(leaves[k].first)];
            // The other layers pose bones but do not move the object.
            if (layerIndex == 0) {
                // The normalized time is scaled by each clip's own length, so blended clips of
                // different lengths stay at the same phase.
                const auto [displacement, turn] =
                    clip.RootMotion(from * clip.length, to * clip.length);
                rootDisplacement_ += displacement * (leaves[k].second * weight);
                rootTurn_ += static_cast<double>(turn) * leaves[k].second * weight;
            }
            if (leaves[k].second > leaves[dominant].second) {
                dominant = k;
            }
        }
        if (playback.leaving) {
            return;  // a state being left only blends out: no more events or hooks
        }
        // Events come from the clip that weighs most in the state, so that the footsteps of two
        // blended gaits do not both sound.
        const AnimationClip& lead = asset_->clips[static_cast<size_t>(leaves[dominant].first)];
        lead.EventsBetween(from * lead.length, to * lead.length, [&](const AnimationEvent& event) {
            // Goes straight into pending_, because Queue would drop it for a state without
            // behaviours, while events are meant for the object's components. The clip and event
            // pointers refer into asset_, which Evaluate keeps alive for the update.
            pending_.push_back({CallKind::Event, layerIndex, playback.state,
                                Info(layerIndex, playback), &lead, &event});
        });
        // Queued after the events, so the events of a step are delivered before its OnStateUpdate.
        Queue(CallKind::Update, layerIndex, playback);
    };
    play(runtime.current, 1.0f - fade);
    if (runtime.next.state >= 0) {
        play(runtime.next, fade);
        // The destination takes over with the time it has reached. The old state needs no Exit
        // here, as it got one when the fade began.
        if (fade >= 1.0f) {
            runtime.current = runtime.next;
            runtime.next = {};
        }
    }
}

// The conditions must hold together. With none the answer is true, and the exit time alone
// decides. Each parameter named must exist in the controller, since the result of FindParameter is
// used unchecked.
bool Animator::ConditionsHold(const AnimatorTransition& transition) const {
    for (const AnimatorCondition& condition : transition.conditions) {
        bool holds = false;
        const bool isInt = asset_->FindParameter(condition.parameter)->type == ParameterType::Int;
        const float value = isInt ? static_cast<float>(GetInteger(condition.parameter))
                                  : GetFloat(condition.parameter);
        switch (condition.mode) {
            case AnimatorConditionMode::If:
                holds = GetBool(condition.parameter);
                break;
            case AnimatorConditionMode::IfNot:
                holds = !GetBool(condition.parameter);
                break;
            case AnimatorConditionMode::Greater:
                holds = value > condition.threshold;
                break;
            case AnimatorConditionMode::Less:
                holds = value < condition.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is cut to a whole number, so 2.9 compares as 2.
                holds = GetInteger(condition.parameter) == static_cast<int>(condition.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                holds = GetInteger(condition.parameter) != static_cast<int>(condition.threshold);
                break;
        }
        if (!holds) {
            return false;
        }
    }
    return true;
}

// Takes the first transition whose exit time and conditions are met, so their order in the asset
// is their priority.
void Animator::TryTransitions(int layerIndex) {
    LayerRuntime& runtime = layers_[static_cast<size_t>(layerIndex)];
    // A fade runs to its end before the next transition is considered.
    if (runtime.next.state >= 0) {
        return;
    }
    const AnimatorState& state = asset_->layers[static_cast<size_t>(layerIndex)]
                                     .states[static_cast<size_t>(runtime.current.state)];
    for (const AnimatorTransition& transition : state.transitions) {
        // Playback time is not wrapped, so an exit time of 0.9 holds back the first pass of a
        // looping state only; from then on the conditions alone decide.
        if (transition.exitTime && runtime.current.normalizedTime < *transition.exitTime) {
            continue;
        }
        if (!ConditionsHold(transition)) {
            continue;
        }
        // Triggers are used up only by the transition that is taken; those tested by rejected ones
        // stay set.
        for (const AnimatorCondition& condition : transition.conditions) {
            if (asset_->FindParameter(condition.parameter)->type == ParameterType::Trigger) {
                bools_[condition.parameter] = false;
            }
        }
        StartFade(layerIndex, transition.destination, transition.duration);
        return;
    }
}

// Writes a local rotation to every bone found in the rig, blending clips within a layer and then
// the layers in order.
void Animator::ApplyPose() {
    // The clips each layer plays now, with their weights (fade and blend together) and the
    // normalized time of the state they belong to.
    struct Sample {
        const AnimationClip* clip;
        float weight;
        double normalizedTime;
    };
    // Collected once per layer before the bone loop, so that blend trees are not walked again for
    // each bone.
    std::vector<std::vector<Sample>> layerSamples(layers_.size());
    std::vector<std::pair<int, float>> leaves;
    for (size_t i = 0; i < layers_.size(); ++i) {
        const LayerRuntime& runtime = layers_[i];
        // The same progress that Advance computed. A fade begun by TryTransitions in this update
        // is still at 0, so its destination has no weight in this pose.
        const float fade =
            runtime.next.state >= 0
                ? Clamp01(runtime.fadeElapsed / std::max(runtime.fadeDuration, 1e-6f))
                : 0.0f;
        for (const auto& [playback, weight] :
             {std::pair(runtime.current, 1.0f - fade), std::pair(runtime.next, fade)}) {
            if (playback.state < 0) {
                continue;
            }
            leaves.clear();
            Leaves(asset_->layers[i].states[static_cast<size_t>(playback.state)].motion, weight,
                   leaves);
            for (const auto& [clip, leafWeight] : leaves) {
                layerSamples[i].push_back({&asset_->clips[static_cast<size_t>(clip)], leafWeight,
                                           playback.normalizedTime});
            }
        }
    }
    for (int b = 0; b < kHumanBoneCount; ++b) {
        const auto bone = static_cast<HumanBodyBones>(b);
        BoneBinding& binding = Binding(bone);
        Transform* target = binding.transform.Get();
        if (target == nullptr) {
            continue;
        }
        Quat pose = kQuatIdentity;
        for (size_t i = 0; i < layerSamples.size(); ++i) {
            // Weighted blend of the samples; clips without a track count as the rest pose.
            Vec4 sum(0.0f);
            bool keyed = false;
            for (const Sample& sample : layerSamples[i]) {
                const std::optional<Quat> rotation =
                    sample.clip->Pose(bone, sample.normalizedTime * sample.clip->length);
                keyed = keyed || rotation.has_value();
                Quat q = rotation.value_or(kQuatIdentity);
                // q and -q are the same rotation, but would cancel in a sum: (0, 0, 0, 1) and (0,
                // 0, 0, -1) at half weight each give zero. Flipping to a positive w puts them on
                // the same side.
                if (q.w < 0.0f) {
                    q = -q;
                }
                sum += Vec4(q.x, q.y, q.z, q.w) * sample.weight;
            }
            // A layer with no track for this bone leaves the pose of the layers below untouched. A
            // sum near zero has no direction to normalize.
            if (!keyed || glm::length(sum) < 1e-6f) {
                continue;
            }
            const Quat layerPose = glm::normalize(Quat(sum.w, sum.x, sum.y, sum.z));
            // Layer 0 sets the pose outright and its own weight is not read. A higher layer pulls
            // the result so far towards its pose, half way at weight 0.5.
            pose = i == 0 ? layerPose : Slerp(pose, layerPose, asset_->layers[i].weight);
        }
        // Written even when no clip keys the bone, which returns it to rest and clears what the
        // last update's IK left there.
        target->SetLocalRotation(binding.rest * pose);
    }
}

// Hands the movement to the components that have an OnAnimatorMove hook; without such a component
// it applies the movement itself if applyRootMotion is set.
void Animator::MoveRoot() {
    bool taken = false;
    const std::uint64_t generation = generation_;
    // Collected as references first, because a hook may add, remove or destroy components while
    // the list is being walked.
    std::vector<Ref<Component>> takers;
    for (const auto& component : gameObject().components()) {
        if ((component->Hooks() & kHookAnimatorMove) != 0 && component->IsActiveAndEnabled()) {
            takers.emplace_back(component.get());
        }
    }
    for (const Ref<Component>& ref : takers) {
        Component* component = ref.Get();
        if (component == nullptr || !component->IsActiveAndEnabled()) {
            continue;
        }
        // Being called is enough: the built-in movement is skipped even if the hook does nothing
        // with the deltas.
        taken = true;
        World::Guarded(component, "OnAnimatorMove", [component] { component->OnAnimatorMove(); });
        if (generation != generation_ || !IsActiveAndEnabled()) {
            return;
        }
    }
    if (!taken && applyRootMotion) {
        Transform& self = transform();
        // The delta is multiplied on the left because its axis is the object's up direction in
        // world space.
        self.SetPositionAndRotation(self.position() + deltaPosition_,
                                    deltaRotation_ * self.rotation());
    }
}

// Calls OnAnimatorIK once for each layer with an IK pass, letting the hooks fill in the goals, and
// then solves them together.
void Animator::RunIKPass() {
    const std::uint64_t generation = generation_;
    bool solve = false;
    for (int i = 0; i < layerCount(); ++i) {
        if (!asset_->layers[static_cast<size_t>(i)].ikPass) {
            continue;
        }
        solve = true;
        std::vector<Ref<Component>> receivers;
        for (const auto& component : gameObject().components()) {
            if ((component->Hooks() & kHookAnimatorIK) != 0) {
                receivers.emplace_back(component.get());
            }
        }
        for (const Ref<Component>& ref : receivers) {
            Component* component = ref.Get();
            if (component == nullptr || !component->IsActiveAndEnabled()) {
                continue;
            }
            World::Guarded(component, "OnAnimatorIK",
                           [component, i] { component->OnAnimatorIK(i); });
            if (generation != generation_ || !IsActiveAndEnabled()) {
                return;
            }
        }
    }
    if (solve) {
        // Runs once however many layers asked, so a goal set for a later layer replaces the same
        // goal set for an earlier one.
        SolveIK();
    }
    // Weights last for one update, so a hook must set them again each time; otherwise the limb
    // returns to its animated pose.
    goals_ = {};
    lookAtWeight_ = 0.0f;
}

void Animator::SolveIK() {
    const Quat facing = transform().rotation();
    for (int g = 0; g < static_cast<int>(goals_.size()); ++g) {
        const IKGoal& goal = goals_[static_cast<size_t>(g)];
        if (goal.positionWeight <= 0.0f && goal.rotationWeight <= 0.0f) {
            continue;
        }
        const Limb limb = LimbOf(static_cast<AvatarIKGoal>(g));
        Transform* upper = GetBoneTransform(limb.upper);
        Transform* middle = GetBoneTransform(limb.middle);
        Transform* end = GetBoneTransform(limb.end);
        // A limb with a bone missing from the rig is skipped, and the other goals still apply.
        if (upper == nullptr || middle == nullptr || end == nullptr) {
            continue;
        }
        SolveLimbIK(*upper, *middle, *end, goal.position, goal.positionWeight,
                    facing * limb.bendHint);
        // Done after the limb is solved, because turning the upper bones also turns the end bone.
        if (goal.rotationWeight > 0.0f) {
            end->SetRotation(Slerp(end->rotation(), goal.rotation, goal.rotationWeight));
        }
    }
    Transform* head = GetBoneTransform(HumanBodyBones::Head);
    if (lookAtWeight_ > 0.0f && head != nullptr) {
        const Quat current = head->rotation();
        // The shortest turn from where the head's own forward axis points now, as animated, to the
        // target.
        Quat turn = FromToRotation(current * kForward, lookAtPosition_ - head->position());
        const float degrees = Angle(kQuatIdentity, turn);
        if (degrees > kMostLookAtDegrees) {
            // For a target 100 degrees away the factor is 0.7, which leaves a turn of 70 degrees;
            // a look-at weight of 0.5 then applies 35 of them.
            turn = Slerp(kQuatIdentity, turn, kMostLookAtDegrees / degrees);
        }
        head->SetRotation(Slerp(current, turn * current, lookAtWeight_));
    }
}

// Delivers the queued calls in rounds: what the hooks of one round queue is delivered in the next.
// Calls left after the last round stay in pending_ for the next update.
void Animator::FlushCalls() {
    const std::uint64_t generation = generation_;
    // While this is set, Restart moves the old layers to retired_ instead of destroying a
    // behaviour whose hook is still running.
    flushing_ = true;
    for (int round = 0; round < kMostCallRounds && !pending_.empty(); ++round) {
        std::vector<PendingCall> calls;
        // Swapped out so that hooks can append to pending_ without disturbing the loop over this
        // round's calls.
        calls.swap(pending_);
        for (const PendingCall& call : calls) {
            // After a restart the layer and state numbers of the remaining calls belong to the old
            // runtime, so those calls are dropped.
            if (generation != generation_ || !IsActiveAndEnabled()) {
                break;
            }
            if (call.kind == CallKind::Event) {
                DispatchEvent(call);
                continue;
            }
            const auto& behaviours = layers_[static_cast<size_t>(call.layer)]
                                         .behaviours[static_cast<size_t>(call.state)];
            for (const auto& behaviour : behaviours) {
                StateMachineBehaviour* b = behaviour.get();
                switch (call.kind) {
                    case CallKind::Enter:
                        World::Guarded(this, "OnStateEnter",
                                       [&] { b->OnStateEnter(*this, call.info, call.layer); });
                        break;
                    case CallKind::Update:
                        World::Guarded(this, "OnStateUpdate",
                                       [&] { b->OnStateUpdate(*this, call.info, call.layer); });
                        break;
                    case CallKind::Exit:
                        World::Guarded(this, "OnStateExit",
                                       [&] { b->OnStateExit(*this, call.info, call.layer); });
                        break;
                    case CallKind::Event:
                        break;
                }
                // A restart has emptied layers_, so the list being walked must not be touched
                // again. A mere disable lets the other behaviours of this call finish, and the
                // check above stops before the next call.
                if (generation != generation_) {
                    break;
                }
            }
        }
        if (generation != generation_ || !IsActiveAndEnabled()) {
            break;
        }
    }
    flushing_ = false;
    // No hook is running any more, so the behaviours replaced during the rounds can be freed.
    retired_.clear();
}

// Calls the method named by the event on every enabled component that has it, not just on the
// first one.
void Animator::DispatchEvent(const PendingCall& call) {
    // Copies: a receiver may swap the controller that holds the event.
    const std::string function = call.event->function;
    const EventArgument argument = call.event->argument;
    const std::string clip = call.clip->name;
    const float time = call.event->time;
    std::vector<Ref<Component>> receivers;
    for (const auto& component : gameObject().components()) {
        receivers.emplace_back(component.get());
    }
    bool received = false;
    for (const Ref<Component>& ref : receivers) {
        Component* component = ref.Get();
        if (component == nullptr || !component->IsActiveAndEnabled()) {
            continue;
        }
        const TypeInfo* type = TypeRegistry::Get().Of(*component);
        // A component whose type is not registered has no methods to look up by name.
        if (type == nullptr) {
            continue;
        }
        const MethodInfo* method = type->FindMethod(function, argument);
        if (method == nullptr) {
            // Falls back to a method that takes nothing, so a receiver may ignore the argument of
            // the event.
            method = type->FindMethod(function, EventArgument{});
        }
        if (method == nullptr) {
            continue;
        }
        received = true;
        const EventArgument given = method->arg == ArgKind::String ? argument : EventArgument{};
        World::Guarded(component, "an animation event", [&] { method->invoke(*component, given); });
    }
    // Reported once for each method name until the next restart, since a looping clip would repeat
    // it on every pass.
    if (!received && warned_.insert("event " + function).second) {
        std::ostringstream at;
        at << time;
        Log::Warning("Animation event '" + function + "' at " + at.str() + " s of clip '" + clip +
                     "' on '" + name() +
                     "' has no receiver: no enabled component of the object "
                     "has a method '" +
                     function + "' taking a string or nothing");
    }
}

// ---- IK goals ----

void Animator::SetIKPosition(AvatarIKGoal goal, Vec3 worldPosition) {
    // A goal outside the array makes at throw, here and in the other goal accessors.
    goals_.at(static_cast<size_t>(goal)).position = worldPosition;
}
void Animator::SetIKRotation(AvatarIKGoal goal, Quat worldRotation) {
    // Normalized on entry, because SolveIK passes it to Slerp as a rotation.
    goals_.at(static_cast<size_t>(goal)).rotation = Normalize(worldRotation);
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    goals_.at(static_cast<size_t>(goal)).positionWeight = Clamp01(weight);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    goals_.at(static_cast<size_t>(goal)).rotationWeight = Clamp01(weight);
}
Vec3 Animator::GetIKPosition(AvatarIKGoal goal) const {
    return goals_.at(static_cast<size_t>(goal)).position;
}
Quat Animator::GetIKRotation(AvatarIKGoal goal) const {
    return goals_.at(static_cast<size_t>(goal)).rotation;
}
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
    return goals_.at(static_cast<size_t>(goal)).positionWeight;
}
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
    return goals_.at(static_cast<size_t>(goal)).rotationWeight;
}
void Animator::SetLookAtPosition(Vec3 worldPosition) {
    // The position is kept between updates; only the weight is reset after the IK pass.
    lookAtPosition_ = worldPosition;
}
void Animator::SetLookAtWeight(float weight) {
    lookAtWeight_ = Clamp01(weight);
}

// ---- Registration ----

namespace {
// Runs during static initialisation, so the type is registered without an explicit call. The names
// given here are those by which fields and methods are found.
const bool kRegistered =
    RegisterType<Animator, Behaviour>("Animator", [](TypeBuilder<Animator>& t) {
        // The cast selects the overload of Play that takes just the state name.
        t.Field("controller", &Animator::controller)
            .Field("applyRootMotion", &Animator::applyRootMotion)
            .Field("speed", &Animator::speed)
            .Method("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::Play))
            .Method("SetTrigger", &Animator::SetTrigger)
            .Method("ResetTrigger", &Animator::ResetTrigger)
            .Method("Rebind", &Animator::Rebind);
    });
}  // namespace

}  // namespace engine
