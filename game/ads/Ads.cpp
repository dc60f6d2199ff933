/*
 * Routes the game's requests for banners, interstitials, rewarded videos, rating and store links
 * to the services that carry them out. Awake picks the facade and stores the banner kind, then
 * Start prepares the store link, the first ads and the delayed rating offer. The stored settings
 * "AdsStatus" and "banner" carry state between calls: the first gates the rating pop-up, the
 * second decides what ShowAdmobBanner requests. Most calls go on to the ads adapter, which must
 * have woken before Start runs here.
 */
#include "game/ads/Ads.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/LinkOpener.h"
#include "engine/services/ScreenSleep.h"
#include "engine/services/VideoAdsClient.h"
#include "engine/settings/Settings.h"
#include "game/ads/AdIds.h"
#include "game/ads/AdmobScript.h"
#include "game/ads/GoogleAnalytics.h"

namespace game {
namespace {

constexpr float kRatePopUpDelay = 2.5f;

engine::Settings& Store() {
    return engine::World::Current().Settings();
}

// Looks the adapter up at each call instead of keeping a reference. It must exist by then, because
// the result is dereferenced without a check.
AdmobScript& Adapter() {
    return *AdmobScript::instance();
}

}  // namespace

bool Ads::AdsStatus() const {
    return Store().GetInt("AdsStatus") != 0;
}

void Ads::SetAdsStatus(bool value) {
    Store().SetInt("AdsStatus", value ? 1 : 0);
}

int Ads::Banner() const {
    return Store().GetInt("banner");
}

void Ads::SetBanner(int value) {
    Store().SetInt("banner", value);
}

// Only the component that becomes the facade gets past the first check, so a duplicate neither
// changes the stored banner kind nor survives a scene load.
void Ads::Awake() {
    if (calling_) {
        return;
    }
    calling_ = this;
    engine::SceneManager::Current().DontDestroyOnLoad(gameObject());
    AmazonBuild = apkFor == APKFor::Amazon;
    // The stored number is the enum value plus one, because 0 means no banner: CustomNative is 2
    // in the enum and is stored as 3.
    switch (bannerType) {
        case BannerType::Banner:
            SetBanner(1);
            break;
        case BannerType::SmartBanner:
            SetBanner(2);
            break;
        case BannerType::CustomNative:
            SetBanner(3);
            break;
        default:
            SetBanner(0);
            break;
    }
}

void Ads::OnEnable() {
    ratingListener_ = engine::RatingPopup::AddCompletionListener(
        [self = engine::Ref<Ads>(this)](engine::RatingResult result) {
            if (Ads* ads = self.Get()) {
                ads->OnRateUSPopupComplete(result);
            }
        });
}

// Pairs with OnEnable: the id stored there is what removes this listener, so enabling again does
// not leave two registered.
void Ads::OnDisable() {
    engine::RatingPopup::RemoveCompletionListener(ratingListener_);
}

void Ads::Start() {
    // Overwrites a 0 kept from an earlier run, so only a 0 stored after this point holds back the
    // rating pop-up.
    SetAdsStatus(true);
    StartRoutine(RatePopUpAfterDelay());
    const AdIds::Settings& ids = AdIds::Current();
    // Must be set before the rating pop-up or a store link is opened, since both put the
    // application identifier straight after this prefix.
    PathOnStore = AmazonBuild ? ids.AmazonAppLink : ids.GooglePlayAppLink;
    engine::ScreenSleep::SetNeverSleep(true);
    Adapter().RequestInterstitial();
    Adapter().RequestRewardBasedVideo();
    engine::VideoAdsClient::Current().Initialize(ids.KestroAdId);
}

// There is one holder for all facades: a second call replaces the first holder, and the pop-up
// then waits for the new one alone.
void Ads::HoldRatingPopUp(engine::Component* holder) {
    ratingHolder_ = holder;
}

engine::Routine Ads::RatePopUpAfterDelay() {
    co_await engine::WaitForSeconds(kRatePopUpDelay);
    // The holder is looked at only once the delay is over. If it lets go after 2 s the pop-up
    // still comes at 2.5 s; if it lets go after 40 s the pop-up comes then. A destroyed holder
    // reads as null and also ends the wait.
    co_await engine::WaitUntil([] {
        const engine::Component* holder = ratingHolder_.Get();
        return holder == nullptr || !holder->gameObject().activeInHierarchy();
    });
    OnRatePopUp();
}

void Ads::LogScreen(const std::string& msg) {
    GoogleAnalytics::instance()->LogScreen(msg);
}

// Whether an ad was really shown is not passed on; callers that need to know use the bool methods
// below.
void Ads::Show_Ads() {
    if (AmazonBuild) {
        ShowKestroAd();
    } else {
        ShowAdMobInterstitial();
    }
}

void Ads::AmazonAds() {
    ShowKestroAd();
}

bool Ads::ShowKestroAd() {
    return engine::VideoAdsClient::Current().Show("video");
}

bool Ads::ShowKestroRewardedVideo() {
    return engine::VideoAdsClient::Current().Show("rewardedVideo");
}

bool Ads::ShowAdMobInterstitial() {
    return Adapter().ShowInterstitial();
}

bool Ads::ShowAdmobRewardedAd() {
    return Adapter().ShowRewardBasedVideo();
}

// Even when it has nothing to show, the first source starts loading a fresh rewarded video, so
// falling through to the others also prepares a later call.
void Ads::ShowRewardedVideo() {
    // Each source is asked only when the ones before it had nothing to show.
    (void)(ShowAdmobRewardedAd() || ShowKestroRewardedVideo() || ShowKestroAd() ||
           ShowAdMobInterstitial());
}

void Ads::ShowBanner() {
    ShowAdmobBanner();
}

// The answer is normally false even for a good request, because the ad finishes loading after the
// call returns. It does not tell a slow load from an unknown kind.
bool Ads::ShowAdmobBanner() {
    switch (Banner()) {
        case 1:
            return Adapter().RequestBanner(engine::AdSize::Banner(), bannerPosition);
        case 2:
            return Adapter().RequestBanner(engine::AdSize::SmartBanner(), bannerPosition);
        case 3:
            return Adapter().RequestCustomBanner();
        default:
            return false;
    }
}

void Ads::ShowAdmobStandardBanner() {
    // The choice is stored, so later ShowBanner calls repeat this kind until another is set or a
    // facade wakes and stores its own.
    SetBanner(1);
    ShowAdmobBanner();
}

void Ads::ShowAdmobSmartBanner() {
    SetBanner(2);
    ShowAdmobBanner();
}

bool Ads::ShowAdmobNative() {
    return Adapter().RequestCustomBanner();
}

void Ads::CreateNewAdmobBanner(engine::AdSize size, engine::AdPosition position) {
    // The custom banner has a fixed place, so `position` is ignored for this size.
    if (size == engine::AdSize::MediumRectangle()) {
        ShowAdmobNative();
    } else {
        Adapter().RequestNewBanner(size, position);
    }
}

void Ads::HideBanner() {
    HideAdmobBanner();
}

void Ads::HideAdmobBanner() {
    Adapter().HideBanner();
}

void Ads::HideAdmobNative() {
    Adapter().HideCustomBanner();
}

void Ads::HideGivenAdmobBanner(BannerType type) {
    if (type == BannerType::CustomNative) {
        Adapter().HideCustomBanner();
    } else {
        Adapter().HideBanner();
    }
}

// "AdsStatus" is read when the offer falls due, not when it was scheduled, so clearing it during
// the wait cancels the pop-up.
void Ads::OnRatePopUp() {
    if (!AdsStatus()) {
        return;
    }
    engine::RatingPopup::Current().Show({
        .title = "Like this game?",
        .message = "Please take a moment to rate it. Thanks for your support!",
        .appLink = PathOnStore + AdIds::Current().ApplicationId,
        .rateLabel = "Rate Now",
        .remindLabel = "Later",
        .declineLabel = "",
    });
}

void Ads::Show_Rating() {
    engine::LinkOpener::Open(PathOnStore + AdIds::Current().ApplicationId);
}

void Ads::More_Games() {
    // For Amazon this opens the game's own store page, and MoreGamesURL is not used.
    if (apkFor == APKFor::Amazon) {
        Show_Rating();
    } else {
        engine::LinkOpener::Open(AdIds::Current().MoreGamesURL);
    }
}

void Ads::ShowPrivacyDocument() {
    engine::LinkOpener::Open(AdIds::Current().PrivacyURL);
}

// The choice is only logged: nothing is stored, so it has no effect on later offers.
void Ads::OnRateUSPopupComplete(engine::RatingResult result) {
    switch (result) {
        case engine::RatingResult::Rated:
            engine::Log::Info("Rate Button pressed");
            break;
        case engine::RatingResult::Remind:
            engine::Log::Info("Remind Button pressed");
            break;
        case engine::RatingResult::Declined:
            engine::Log::Info("Declined Button pressed");
            break;
    }
}

namespace {
// The strings are the names the type registry knows, so renaming a C++ member leaves them as they
// are.
const bool kRegistered =
    engine::RegisterType<Ads, engine::Behaviour>("Ads", [](engine::TypeBuilder<Ads>& t) {
        t.Field("AmazonBuild", &Ads::AmazonBuild)
            .Field("PathOnStore", &Ads::PathOnStore)
            .Field("bannerPosition", &Ads::bannerPosition)
            .Field("bannerType", &Ads::bannerType)
            .Field("apkFor", &Ads::apkFor)
            .Method("LogScreen", &Ads::LogScreen)
            .Method("Show_Ads", &Ads::Show_Ads)
            .Method("AmazonAds", &Ads::AmazonAds)
            .Method("ShowKestroAd", &Ads::ShowKestroAd)
            .Method("ShowKestroRewardedVideo", &Ads::ShowKestroRewardedVideo)
            .Method("ShowAdMobInterstitial", &Ads::ShowAdMobInterstitial)
            .Method("ShowAdmobRewardedAd", &Ads::ShowAdmobRewardedAd)
            .Method("ShowRewardedVideo", &Ads::ShowRewardedVideo)
            .Method("ShowBanner", &Ads::ShowBanner)
            .Method("ShowAdmobBanner", &Ads::ShowAdmobBanner)
            .Method("ShowAdmobStandardBanner", &Ads::ShowAdmobStandardBanner)
            .Method("ShowAdmobSmartBanner", &Ads::ShowAdmobSmartBanner)
            .Method("ShowAdmobNative", &Ads::ShowAdmobNative)
            .Method("HideBanner", &Ads::HideBanner)
            .Method("HideAdmobBanner", &Ads::HideAdmobBanner)
            .Method("HideAdmobNative", &Ads::HideAdmobNative)
            .Method("OnRatePopUp", &Ads::OnRatePopUp)
            .Method("Show_Rating", &Ads::Show_Rating)
            .Method("More_Games", &Ads::More_Games)
            .Method("ShowPrivacyDocument", &Ads::ShowPrivacyDocument);
    });
}  // namespace

}  // namespace game
