#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// Picks the pose number of a character's animator when it starts.
class poses final : public engine::Behaviour {
public:
    /// 1 to 12 is kept; 0 or less, or above 12, draws one from 1 to 11.
    int pose = 0;

    void Start() override;
};

}  // namespace game
