/*
 * Turns polled axes and buttons into one world-space Move call on the character per tick. Start
 * caches the camera transform and the character, and TickUpdate relies on both. The run toggle and
 * a pending jump are carried in members between ticks.
 */
#include "game/character/ControllerInputManager.h"

#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "game/camera/CameraManager.h"
#include "game/character/CharacterController.h"

namespace game {

void ControllerInputManager::Start() {
    // Without a camera manager the move falls back to the world's axes.
    if (CameraManager* cameras = CameraManager::Instance()) {
        if (engine::CameraBrain* brain = cameras->CameraBrain.Get()) {
            m_Cam = &brain->transform();
        }
    }
    m_Character = GetComponent<CharacterController>();
}

void ControllerInputManager::TickUpdate() {
    // The zero move is still sent, so the character gets a call every tick; m_Move and m_Run keep
    // their last values.
    if (!CanControl) {
        m_Character->Move(engine::Vec3(0.0f), false);
        return;
    }
    const float h = engine::Input::GetAxisRaw("Horizontal");
    const float v = engine::Input::GetAxisRaw("Vertical");
    if (!m_Jump) {
        m_Jump = engine::Input::GetButtonDown("Jump");
    }
    if (engine::Transform* cam = m_Cam.Get()) {
        // Dropping the height and renormalising keeps forward at full length however far the
        // camera is pitched.
        m_CamForward = engine::Normalize(cam->forward() * engine::Vec3(1.0f, 0.0f, 1.0f));
        m_Move = v * m_CamForward + h * cam->right();
    } else {
        m_Move = v * engine::kForward + h * engine::kRight;
    }
    if (engine::Input::GetButtonDown("Run")) {
        m_Run = !m_Run;
    }
    // Full forward input gives length 0.5 walking and 1.0 running.
    m_Move *= m_Run ? 1.0f : 0.5f;
    m_Character->Move(m_Move, m_Jump);
    m_Jump = false;
}

namespace {
const bool kRegistered = engine::RegisterType<ControllerInputManager, engine::Behaviour>(
    "ControllerInputManager", [](engine::TypeBuilder<ControllerInputManager>& t) {
        t.Field("CanControl", &ControllerInputManager::CanControl);
    });
}  // namespace

}  // namespace game
