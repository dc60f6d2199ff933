#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace game {

/// Adds a named scene at once, without a panel.
class AdditiveSceneLoader final : public engine::Behaviour {
public:
    /// The scene is in place from the next frame on.
    void Loader(const std::string& Scene);
};

}  // namespace game
