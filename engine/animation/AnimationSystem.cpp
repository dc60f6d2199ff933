#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/JsonReader.h"

namespace engine {

AnimationSystem::AnimationSystem(World& world) : world_(world) {
    world.AddPhaseHook(FramePhase::Animation, SystemOrder::Animation, [this] { UpdateAll(); });
}

std::shared_ptr<const AnimatorController> AnimationSystem::Controller(const std::string& name) {
    if (auto it = controllers_.find(name); it != controllers_.end()) {
        return it->second;
    }
    std::shared_ptr<const AnimatorController> loaded;
    const std::filesystem::path folder = world_.options().contentFolder / "animation";
    if (!IsPlainFileName(name)) {
        Log::Error("Animator controller '" + name +
                   "' is not a plain file name; controllers are read by name from " +
                   folder.string());
    } else {
        auto result = AnimatorController::Load(folder / (name + ".json"));
        if (auto* error = std::get_if<std::string>(&result)) {
            Log::Error("Animator controller '" + name + "' cannot be used: " + *error);
        } else {
            loaded = std::get<std::shared_ptr<const AnimatorController>>(std::move(result));
        }
    }
    controllers_.emplace(name, loaded);
    return loaded;
}

void AnimationSystem::Add(Animator& animator) {
    animators_.emplace_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    auto it =
        std::find_if(animators_.begin(), animators_.end(),
                     [&animator](const Ref<Animator>& ref) { return ref.Get() == &animator; });
    if (it != animators_.end()) {
        animators_.erase(it);
    }
}

void AnimationSystem::UpdateAll() {
    std::erase_if(animators_, [](const Ref<Animator>& ref) { return !ref; });
    const float dt = world_.time().deltaTime;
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
