#pragma once

#include "engine/core/Behaviour.h"
#include "game/guidance/Fading.h"

namespace game {

/// A fade with fixed settings for event lists: Fade() starts it on the scene's Fading.
class FadeCall final : public engine::Behaviour {
public:
    FadingMode Mode = FadingMode::FadeOut;
    /// Opacity units per second.
    float Speed = 1.0f;
    /// Seconds the cover holds its start opacity before it moves.
    float wait = 1.0f;

    void Fade();
};

}  // namespace game
