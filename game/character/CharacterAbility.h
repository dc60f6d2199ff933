#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Asset.h"
#include "engine/core/Transform.h"
#include "game/character/CharacterController.h"

namespace game {

/// Base of pluggable character abilities, shared as data assets. An owner hands it the
/// character's parts with Init and then calls Move whenever the ability is to act; the base
/// ability does nothing.
class CharacterAbility : public engine::Asset {
public:
    /// Stores the character's transform, animator and locomotion for Move; any may be empty.
    virtual void Init(engine::Transform* transform, engine::Animator* animator,
                      CharacterController* charactercontroller);
    /// One step of the ability.
    virtual void Move() {}

    engine::Transform* transform() const { return m_Transform.Get(); }
    engine::Animator* animator() const { return m_Animator.Get(); }
    CharacterController* controller() const { return m_Controller.Get(); }

protected:
    engine::Ref<engine::Transform> m_Transform;
    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<CharacterController> m_Controller;
};

}  // namespace game
