#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

/// The HUD's mission brief: the info button opens a panel with the current mission's text,
/// which closes by itself after four seconds of game time and gives the button back. The
/// panel's animator shows it while its bool "Open" is true.
class Mission_Brief final : public engine::Behaviour {
public:
    /// The mission's text; designers set it through the scene's references.
    engine::Ref<engine::Text> MissionText;
    engine::Ref<engine::Animator> Anim;
    /// The info button; hidden while the panel is open, so it cannot be pressed twice.
    engine::Ref<engine::Button> Info;

    /// The mission brief that started last, or nullptr.
    static Mission_Brief* Instance() { return instance_.Get(); }

    void Start() override;
    /// Called by the info button: opens the panel, hides the button and starts the close.
    /// Deactivating the brief's object during the four seconds cancels the close.
    void Info_False();

private:
    engine::Routine Wait();

    static inline engine::Ref<Mission_Brief> instance_;
};

}  // namespace game
