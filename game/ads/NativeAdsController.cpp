/*
 * Swaps ads as the component is switched on and off: enabling asks for the build's ad first, then
 * puts the native ad up and takes the standard banner down, and disabling reverses those last two
 * calls. The component keeps no state; what is showing lives in Ads.
 */
#include "game/ads/NativeAdsController.h"

#include "engine/core/TypeRegistry.h"
#include "game/ads/Ads.h"

namespace game {

void NativeAdsController::OnEnable() {
    ShowAd();
    Ads::Calling()->ShowAdmobNative();
    Ads::Calling()->HideBanner();
}

void NativeAdsController::OnDisable() {
    Ads::Calling()->HideAdmobNative();
    Ads::Calling()->ShowBanner();
}

void NativeAdsController::ShowAd() {
    Ads::Calling()->Show_Ads();
}

void NativeAdsController::ShowAdMobAd() {
    Ads::Calling()->ShowAdMobInterstitial();
}

namespace {
const bool kRegistered = engine::RegisterType<NativeAdsController, engine::Behaviour>(
    "NativeAdsController", [](engine::TypeBuilder<NativeAdsController>& t) {
        t.Method("ShowAd", &NativeAdsController::ShowAd)
            .Method("ShowAdMobAd", &NativeAdsController::ShowAdMobAd);
    });
}  // namespace

}  // namespace game
