#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// Shows the banner while its screen is shown: a fresh banner each time it is enabled, hidden
/// when it is disabled.
class admobbanner final : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace game
