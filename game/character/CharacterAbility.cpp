/*
 * Keeps the character parts given to Init for a derived ability's Move. Another Init replaces all
 * three, so one asset instance serves one character at a time.
 */
#include "game/character/CharacterAbility.h"

#include "engine/core/TypeRegistry.h"

namespace game {

void CharacterAbility::Init(engine::Transform* transform, engine::Animator* animator,
                            CharacterController* charactercontroller) {
    m_Transform = transform;
    m_Animator = animator;
    m_Controller = charactercontroller;
}

namespace {
const bool kRegistered = engine::RegisterType<CharacterAbility, engine::Asset>("CharacterAbility");
}  // namespace

}  // namespace game
