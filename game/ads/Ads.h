#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/services/AdsSdk.h"
#include "engine/services/RatingPopup.h"

namespace game {

/// The one facade for advertising, store links and analytics. It lives from the first scene
/// on and survives scene loads; callers reach it through Calling(). Banner, interstitial and
/// rewarded-video requests go to the ads adapter (AdmobScript) or to the video-ads client,
/// by the store the build is for.
class Ads final : public engine::Behaviour {
public:
    enum class BannerType { Banner = 0, SmartBanner = 1, CustomNative = 2 };
    enum class APKFor { Android = 0, Amazon = 1 };

    /// The facade; empty when none has woken (or it was destroyed).
    static engine::Ref<Ads> Calling() { return calling_; }

    /// True when apkFor is Amazon; set when the facade wakes.
    bool AmazonBuild = false;
    /// Prefix of the app's store-page link; empty until the component starts.
    std::string PathOnStore;
    /// Where standard and smart banners sit.
    engine::AdPosition bannerPosition = engine::AdPosition::Bottom;
    BannerType bannerType = BannerType::Banner;
    APKFor apkFor = APKFor::Android;

    /// Stored "AdsStatus" is not 0: the rating pop-up is offered.
    bool AdsStatus() const;
    void SetAdsStatus(bool value);
    /// Stored "banner": 0 none, 1 standard, 2 smart, 3 custom medium rectangle.
    int Banner() const;
    void SetBanner(int value);

    /// The first facade to wake becomes Calling, is kept across loads and stores the banner
    /// kind of this build; later ones stay in their scenes without becoming the facade.
    void Awake() override;
    /// Listens to the rating pop-up's completion while enabled.
    void OnEnable() override;
    void OnDisable() override;
    /// Every facade (duplicates too) stores "AdsStatus" = 1, offers the rating pop-up 2.5 s
    /// later, keeps the screen awake and asks for an interstitial and a rewarded video.
    void Start() override;
    /// Keeps the rating pop-up back while `holder` lives and is active: an offer that falls due
    /// meanwhile waits and comes once it lets go. nullptr lets go. A level's HUD holds it from its
    /// start to its reward panel, so that the pop-up never comes up over a mission's controls.
    static void HoldRatingPopUp(engine::Component* holder);

    /// Sends one analytics screen hit. Throws when there is no analytics component.
    void LogScreen(const std::string& msg);
    void Show_Ads();
    void AmazonAds();
    /// The video-ads placement "video"; true when it was shown.
    bool ShowKestroAd();
    /// The video-ads placement "rewardedVideo"; true when it was shown.
    bool ShowKestroRewardedVideo();
    bool ShowAdMobInterstitial();
    bool ShowAdmobRewardedAd();
    /// Tries the rewarded video, the video-ads rewarded placement, the video-ads video and an
    /// interstitial, and stops at the first that shows.
    void ShowRewardedVideo();
    void ShowBanner();
    /// Requests the banner kind stored in "banner"; 0 (or an unknown value) requests nothing.
    bool ShowAdmobBanner();
    void ShowAdmobStandardBanner();
    void ShowAdmobSmartBanner();
    bool ShowAdmobNative();
    /// A medium rectangle becomes a custom banner; any other size adds a banner view.
    void CreateNewAdmobBanner(engine::AdSize size, engine::AdPosition position);
    void HideBanner();
    void HideAdmobBanner();
    void HideAdmobNative();
    /// Standard and smart banners share one view; the custom banner has its own.
    void HideGivenAdmobBanner(BannerType type);
    void OnRatePopUp();
    void Show_Rating();
    void More_Games();
    void ShowPrivacyDocument();
    /// Writes which button closed the rating pop-up to the debug log.
    void OnRateUSPopupComplete(engine::RatingResult result);

private:
    engine::Routine RatePopUpAfterDelay();

    static inline engine::Ref<Ads> calling_;
    static inline engine::Ref<engine::Component> ratingHolder_;
    engine::RatingPopup::ListenerId ratingListener_ = 0;
};

}  // namespace game
