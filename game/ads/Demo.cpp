/*
 * Translates the chosen index of each drop-down list into a call on the ads facade. The handlers
 * keep no state: each fetches the facade and reads its own list when called. The case numbers must
 * match the order of the entries in the scene's lists, and an index without a case does nothing.
 */
#include "game/ads/Demo.h"

#include "engine/core/TypeRegistry.h"
#include "game/ads/Ads.h"

namespace game {

void Demo::Start() {
    // Every build target other than Amazon is labelled "Android".
    BuildName->text = Ads::Calling()->apkFor == Ads::APKFor::Amazon ? "Amazon" : "Android";
}

void Demo::DropDownForIndividualAds() {
    Ads& ads = *Ads::Calling();
    // Indexes 0, 2 and 5 have no case here, so choosing them has no effect.
    switch (IndividualDropDown->value()) {
        case 1:
            ads.ShowAdMobInterstitial();
            break;
        case 3:
            ads.ShowKestroAd();
            break;
        case 4:
            ads.ShowAdmobRewardedAd();
            break;
        case 6:
            ads.ShowKestroRewardedVideo();
            break;
        default:
            break;
    }
}

void Demo::DropDownForInHouseAds() {
    // The house-ads list is shown for completeness; none of its entries has an effect.
}

void Demo::DropDownForBanners() {
    Ads& ads = *Ads::Calling();
    switch (BannerDropDown->value()) {
        // Index 0 hides both kinds of banner, but 1 and 3 each show one without hiding the other.
        // Choosing 1 and then 3 therefore asks for both.
        case 0:
            ads.HideAdmobBanner();
            ads.HideAdmobNative();
            break;
        case 1:
            ads.ShowAdmobBanner();
            break;
        case 3:
            ads.ShowAdmobNative();
            break;
        default:
            break;
    }
}

void Demo::DropDownForGamingBuddy() {
    Ads& ads = *Ads::Calling();
    switch (DevOpsDropDown->value()) {
        case 1:
            ads.Show_Ads();
            break;
        case 2:
            ads.Show_Rating();
            break;
        case 3:
            ads.More_Games();
            break;
        case 4:
            ads.OnRatePopUp();
            break;
        default:
            break;
    }
}

void Demo::DropDownForRewardedvideos() {
    Ads& ads = *Ads::Calling();
    // The same two videos appear in the individual list under other numbers: 2 here is 6 there,
    // and 3 here is 4 there. Reordering one list does not affect the other.
    switch (RewardedvideoDropDown->value()) {
        case 2:
            ads.ShowKestroRewardedVideo();
            break;
        case 3:
            ads.ShowAdmobRewardedAd();
            break;
        default:
            break;
    }
}

namespace {
const bool kRegistered =
    engine::RegisterType<Demo, engine::Behaviour>("Demo", [](engine::TypeBuilder<Demo>& t) {
        // These names tie the lists and handlers to the registry; a handler needs its drop-down
        // reference set before it runs.
        t.Field("IndividualDropDown", &Demo::IndividualDropDown)
            .Field("InHouseDropDown", &Demo::InHouseDropDown)
            .Field("BannerDropDown", &Demo::BannerDropDown)
            .Field("RewardedvideoDropDown", &Demo::RewardedvideoDropDown)
            .Field("DevOpsDropDown", &Demo::DevOpsDropDown)
            .Field("BuildName", &Demo::BuildName)
            .Method("DropDownForIndividualAds", &Demo::DropDownForIndividualAds)
            .Method("DropDownForInHouseAds", &Demo::DropDownForInHouseAds)
            .Method("DropDownForBanners", &Demo::DropDownForBanners)
            .Method("DropDownForGamingBuddy", &Demo::DropDownForGamingBuddy)
            .Method("DropDownForRewardedvideos", &Demo::DropDownForRewardedvideos);
    });
}  // namespace

}  // namespace game
