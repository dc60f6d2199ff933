#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// While its screen is shown: an interstitial on opening, the medium-rectangle banner in place
/// of the standard one; on closing the standard banner comes back.
class NativeAdsController final : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
    /// The build's interstitial (or video on the Amazon build).
    void ShowAd();
    void ShowAdMobAd();
};

}  // namespace game
