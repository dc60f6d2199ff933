#pragma once

#include "engine/core/Behaviour.h"
#include "engine/cutscene/Director.h"

namespace game {

/// Starts one cutscene from event lists, optionally binding its "Player" and "Camera" tracks
/// to the player's model and the camera brain first.
class TimelineController final : public engine::Behaviour {
public:
    bool SetPlayer = false;
    engine::Ref<engine::Director> playableDirector;

    /// Binds the tracks when SetPlayer is set, then plays through the TimelineManager.
    void Play();
    /// Binds the director's "Player" track to the player's model animator and its "Camera"
    /// track to the camera brain; other tracks keep their bindings.
    void PlayerSet();
};

}  // namespace game
