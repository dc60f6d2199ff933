#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// Turns the character's animator off after a random 1 to 4 seconds, so that its physics takes
/// over.
class RagDoll final : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;

private:
    float time = 0.0f;
    float counter = 0.0f;
};

}  // namespace game
