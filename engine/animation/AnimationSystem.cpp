#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"

namespace engine {

AnimationSystem::AnimationSystem(World& world) : world_(world) {
    world.AddPhaseHook(FramePhase::Animation, SystemOrder::Animation, [this] { UpdateAll(); });
}

std::shared_ptr<const AnimatorController> AnimationSystem::Controller(const std::string& name) {
    return controllers_.Get(world_.Options().contentFolder / "animation", name);
}

void AnimationSystem::Add(Animator& animator) {
    animators_.emplace_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    auto it =
        std::find_if(animators_.begin(), animators_.end(),
                     [&animator](const Ref<Animator>& ref) { return ref.Get() == &animator; });
    // Removing an animator that is not listed does nothing.
    if (it != animators_.end()) {
        animators_.erase(it);
    }
}

void AnimationSystem::UpdateAll() {
    std::erase_if(animators_, [](const Ref<Animator>& ref) { return !ref; });
    const float dt = world_.Clock().deltaTime;
    // A copy: animators enabled during the pass start next frame, disabled ones are skipped.
    const std::vector<Ref<Animator>> animators = animators_;
    for (const Ref<Animator>& ref : animators) {
        Animator* animator = ref.Get();
        if (animator == nullptr || !animator->IsActiveAndEnabled()) {
            continue;
        }
        World::Guarded(animator, "the animator's update",
                       [animator, dt] { animator->Evaluate(dt); });
    }
}

}  // namespace engine
