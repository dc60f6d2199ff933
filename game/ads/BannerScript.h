#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// Requests several banners at once when its screen starts: the build's banner, a smart
/// banner in the centre and a medium rectangle near the top-left corner.
class BannerScript final : public engine::Behaviour {
public:
    void Start() override;
};

}  // namespace game
