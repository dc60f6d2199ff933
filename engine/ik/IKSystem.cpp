/*
 * Keeps a list of enabled IK components for each kind and drives them all from one hook in the
 * frame. Run goes through the lists in fixed steps, first restoring animated poses and then
 * solving. Components enter and leave the lists through Add and Remove as they are enabled and
 * disabled, which may happen in the middle of a pass.
 */
#include "engine/ik/IKSystem.h"

#include <algorithm>

#include "engine/ik/FullBodyBipedIK.h"
#include "engine/ik/GrounderFBBIK.h"
#include "engine/ik/HandPoser.h"
#include "engine/ik/LookAtIK.h"

namespace engine {
namespace {

template <class T>
void Erase(std::vector<Ref<T>>& list, T& component) {
    // Entries whose component no longer exists are dropped along the way.
    std::erase_if(list, [&](const Ref<T>& entry) { return entry.Get() == &component || !entry; });
}

/// Calls `step` on every live component of the list. The list is copied first: a ground probe
/// is outside code and may enable or disable components while the pass runs.
template <class T, class Step>
void Each(const std::vector<Ref<T>>& list, const char* name, Step step) {
    const std::vector<Ref<T>> snapshot = list;
    for (const Ref<T>& entry : snapshot) {
        // Tested at the moment of the call, because an earlier component in this step may have
        // disabled or destroyed this one. One enabled during the step is not in the snapshot and
        // joins from the next step on.
        if (T* component = entry.Get(); component != nullptr && component->IsActiveAndEnabled()) {
            World::Guarded(component, name, [&] { step(*component); });
        }
    }
}

}  // namespace

IKSystem::IKSystem(World& world) {
    world.AddPhaseHook(FramePhase::AfterLateUpdate, SystemOrder::IK, [this] { Run(); });
}

void IKSystem::Add(FullBodyBipedIK& component) {
    bodies_.emplace_back(component);
}
void IKSystem::Add(LookAtIK& component) {
    lookAts_.emplace_back(component);
}
void IKSystem::Add(HandPoser& component) {
    posers_.emplace_back(component);
}
void IKSystem::Add(GrounderFBBIK& component) {
    grounders_.emplace_back(component);
}
void IKSystem::Remove(FullBodyBipedIK& component) {
    Erase(bodies_, component);
}
void IKSystem::Remove(LookAtIK& component) {
    Erase(lookAts_, component);
}
void IKSystem::Remove(HandPoser& component) {
    Erase(posers_, component);
}
void IKSystem::Remove(GrounderFBBIK& component) {
    Erase(grounders_, component);
}

void IKSystem::Run() {
    // All restores finish before the first solve. Bones of different components hang on one
    // another, so a spine restored after the arms were solved would carry the hands off their
    // goals, and grounders need the feet as animated.
    Each(bodies_, "IK", [](FullBodyBipedIK& c) { c.BeginFrame(); });
    Each(lookAts_, "IK", [](LookAtIK& c) { c.BeginFrame(); });
    Each(posers_, "IK", [](HandPoser& c) { c.BeginFrame(); });
    Each(grounders_, "IK", [](GrounderFBBIK& c) { c.Solve(); });
    Each(lookAts_, "IK", [](LookAtIK& c) { c.Solve(); });
    Each(bodies_, "IK", [](FullBodyBipedIK& c) { c.Solve(); });
    Each(posers_, "IK", [](HandPoser& c) { c.Solve(); });
}

}  // namespace engine
