#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/TypeRegistry.h"

namespace engine {

class Animator;

/// What a state is doing, as the animator reports it to game code and to state behaviours.
struct AnimatorStateInfo {
    std::string name;  ///< empty when there is no state (no controller, or no fade running)
    /// Time in the state in lengths of its motion: 0.5 is half way, 2.25 a quarter into the
    /// third loop. It keeps growing past 1 in states that do not loop.
    float normalizedTime = 0.0f;
    float length = 0.0f;  ///< seconds of one pass of the state's motion at speed 1
    bool loop = false;

    bool IsName(std::string_view stateName) const { return !name.empty() && name == stateName; }
};

/// Behaviour attached to a state of an animator controller (by class name, in the controller
/// file). Every animator makes its own instances when its controller is assigned, with the
/// field values the file gives. The animator calls the hooks at the end of its update in the
/// frame's animation step, in the order things happened: OnStateEnter when a cross-fade into
/// the state starts (or it is played, or it is the default state at the start), OnStateUpdate
/// once per update from then on (also while it fades in), OnStateExit when a cross-fade out of
/// it starts (or another state is played). A state fading out still blends into the pose and the
/// root motion, but gets no more hooks and fires no more events; so in a fade from A to B,
/// A's exit comes before B's enter, and flags that A clears and B sets end up set. The hooks
/// may call anything on the animator.
class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/,
                              int /*layer*/) {}
    virtual void OnStateUpdate(Animator& /*animator*/, const AnimatorStateInfo& /*state*/,
                               int /*layer*/) {}
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/,
                             int /*layer*/) {}
};

namespace detail {
void AddStateBehaviourFactory(std::type_index type,
                              std::function<std::unique_ptr<StateMachineBehaviour>()> make);
}  // namespace detail

/// Registers state behaviour class T under `name`, the name controller files use, with the
/// fields those files may set. Call it from a namespace-scope initialiser next to the class:
///   const bool kRegistered = engine::RegisterStateBehaviour<Foo>("Foo", [](auto& t) {
///       t.Field("BoolString", &Foo::BoolString);
///   });
template <class T>
bool RegisterStateBehaviour(std::string name,
                            const std::function<void(TypeBuilder<T>&)>& describe = {}) {
    static_assert(std::is_base_of_v<StateMachineBehaviour, T>);
    static_assert(!std::is_base_of_v<Object, T>, "state behaviours are plain classes");
    detail::AddStateBehaviourFactory(typeid(T), [] { return std::make_unique<T>(); });
    return RegisterRecord<T>(std::move(name), [&describe](TypeBuilder<T>& builder) {
        if (describe) {
            describe(builder);
        }
    });
}

/// True when `type` was registered with RegisterStateBehaviour.
bool IsStateBehaviourType(const TypeInfo& type);
/// A new instance of a registered state behaviour class, or nullptr for any other type.
std::unique_ptr<StateMachineBehaviour> CreateStateBehaviour(const TypeInfo& type);
/// The pointer that the FieldInfo::set and get of a state behaviour's registered class expect.
inline void* FieldSelf(StateMachineBehaviour& behaviour) {
    return dynamic_cast<void*>(&behaviour);
}

}  // namespace engine
