#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "game/core/HubMember.h"
#include "game/core/PlayerControl.h"

namespace game {

class CharacterController;

/// Turns the touch controls into one Move per frame on the player's character: a move relative
/// to the camera, a run toggle that doubles the speed, and a jump request. CanControl
/// (PlayerControl) switches it off.
class ControllerInputManager final
    : public TickingBehaviour<ControllerInputManager, PlayerControl> {
public:
    /// Takes the rendering camera (the camera manager's brain) and the character.
    void Start() override;
    void TickUpdate() override;

    bool isRunning() const { return m_Run; }
    engine::Vec3 lastMove() const { return m_Move; }

private:
    engine::Ref<CharacterController> m_Character;
    engine::Ref<engine::Transform> m_Cam;
    engine::Vec3 m_CamForward{0.0f};
    engine::Vec3 m_Move{0.0f};
    bool m_Jump = false;
    bool m_Run = false;
};

}  // namespace game
