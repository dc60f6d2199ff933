#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/World.h"
#include "engine/scene/ContentCache.h"

namespace engine {

class Animator;

/// The animation module of one world: it updates every enabled animator in the frame's
/// animation step, in the order they were enabled, and keeps the controller assets that the
/// world's animators play, each loaded once.
class AnimationSystem final : public WorldSystem {
public:
    explicit AnimationSystem(World& world);

    /// The controller `name` from content/animation/<name>.json, read on first use. When the
    /// name is not a plain file name or the file cannot be read, the result is nullptr and the
    /// reason is an error in the log, written once per name.
    std::shared_ptr<const AnimatorController> Controller(const std::string& name);

private:
    friend class Animator;
    void Add(Animator& animator);
    void Remove(Animator& animator);
    void UpdateAll();

    World& world_;
    std::vector<Ref<Animator>> animators_;
    ContentCache<AnimatorController> controllers_{"Animator controller"};
};

}  // namespace engine
