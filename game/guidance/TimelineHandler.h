#pragma once

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/ik/GrounderFBBIK.h"

namespace game {

class TimelineManager;

/// On a humanoid's root object (the one with the root animator): hands the humanoid's model to
/// a cutscene and takes it back. During a cutscene the root animator plays nothing, the foot
/// grounding is off, the model stands at the scene root where the cutscene moves it, and the
/// root follows the model after animation every frame.
class TimelineHandler final : public engine::Behaviour {
public:
    /// The humanoid's model, a child of the root outside cutscenes. Optional: without it only
    /// the controller and the grounder are switched.
    engine::Ref<engine::Animator> m_Character;

    /// The root animator's controller as it was at initialisation.
    std::shared_ptr<const engine::AnimatorController> AnimatorController;
    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<engine::GrounderFBBIK> m_Grounder;
    engine::Ref<TimelineManager> m_TimelineManager;
    bool isInit = false;

    /// Takes the root animator, its controller, the grounder and the manager. Run by the first
    /// IsTimeLine.
    void Init();
    /// Hands the model to a cutscene (true) or takes it back (false).
    void IsTimeLine(bool timeline);

    /// While cutscene mode is on, puts the root where the model is.
    void LateUpdate() override;
};

}  // namespace game
