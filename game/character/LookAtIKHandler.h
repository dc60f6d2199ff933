#pragma once

#include "engine/cameras/Camera.h"
#include "engine/ik/LookAtIK.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/HubMember.h"

namespace game {

/// Fades the player's look-at IK in while the player stands nearly still with the camera at least
/// half the view angle away from the character's facing, and out otherwise, at 2 per second.
class LookAtIKHandler final : public TickingBehaviour<LookAtIKHandler> {
public:
    /// Required.
    engine::Ref<engine::Camera> camera;
    /// Degrees; the test uses half of it.
    float viewAngle = 150.0f;

    void Start() override;
    void TickUpdate() override;

    bool isLooking() const { return look; }
    float weight() const { return w; }

private:
    engine::Ref<engine::LookAtIK> LIK;
    engine::Ref<engine::Rigidbody> m_RigidBody;
    bool look = false;
    float w = 0.0f;
};

}  // namespace game
