#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"

namespace game {

/// The ads test panel: five drop-down lists whose choices call the ads facade, and a label
/// naming the store the build is for. Each drop-down's value-changed event is bound in the
/// scene to the matching operation, which acts on the list's chosen index.
class Demo final : public engine::Behaviour {
public:
    engine::Ref<engine::Dropdown> IndividualDropDown;
    /// In-house ads: no entry does anything.
    engine::Ref<engine::Dropdown> InHouseDropDown;
    engine::Ref<engine::Dropdown> BannerDropDown;
    engine::Ref<engine::Dropdown> RewardedvideoDropDown;
    /// The facade's services.
    engine::Ref<engine::Dropdown> DevOpsDropDown;
    engine::Ref<engine::Text> BuildName;

    /// Names the facade's store in BuildName: "Android" or "Amazon".
    void Start() override;

    void DropDownForIndividualAds();
    void DropDownForInHouseAds();
    void DropDownForBanners();
    void DropDownForGamingBuddy();
    void DropDownForRewardedvideos();
};

}  // namespace game
