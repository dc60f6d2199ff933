/*
 * Creates banners, interstitials and rewarded videos through the ads SDK, and turns the SDK's
 * events into log lines and status flags. A request method makes an ad object, stores it in a
 * member and starts its load; the show methods use that member later. Banner and interstitial
 * events come back through listeners wrapped by While, whereas the rewarded video has no listeners
 * and is simply asked whether it is loaded. The first adapter to wake holds the shared instance,
 * and the identifiers come from AdIds.
 */
#include "game/ads/AdmobScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Screen.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/AdIds.h"

namespace game {
namespace {

// The event lines that interstitials and banners write alike.
void LogFailed(const std::string& message) {
    engine::Log::Info("HandleFailedToReceiveAd event received with message: " + message);
}
void LogOpened() {
    engine::Log::Info("HandleAdOpened event received");
}
void LogClosed() {
    engine::Log::Info("HandleAdClosed event received");
}
void LogLeaving() {
    engine::Log::Info("HandleAdLeavingApplication event received");
}

engine::AdsSdk& Sdk() {
    return engine::AdsSdk::Current();
}

/// A listener that reaches the adapter only while it lives.
template <class... Args>
auto While(AdmobScript& self, void (AdmobScript::*handler)(Args...)) {
    // The lambda holds a Ref instead of a plain pointer because an ad object can outlive the
    // adapter; once Get returns null the event is dropped. For a handler taking const
    // std::string&, Args is that reference type, decay reduces it to std::string, and the lambda
    // parameter becomes const std::string& again. Handlers without parameters give an empty pack.
    return [ref = engine::Ref<AdmobScript>(self), handler](const std::decay_t<Args>&... args) {
        if (AdmobScript* adapter = ref.Get()) {
            (adapter->*handler)(args...);
        }
    };
}

}  // namespace

void AdmobScript::Awake() {
    if (instance_) {
        // Destroys the whole game object, so other components on it go too. The early return
        // leaves instance_ and the shared rewarded video with the first adapter.
        engine::World::Current().Destroy(gameObject());
        return;
    }
    engine::SceneManager::Current().DontDestroyOnLoad(gameObject());
    instance_ = this;
    // A rewarded video of an earlier adapter (an earlier world) is not this one's to show.
    rewardedAd = nullptr;
}

void AdmobScript::Start() {
    // The completion callback is empty: no request in this class waits for the initialisation to
    // finish.
    Sdk().Initialize([] {});
}

bool AdmobScript::RequestBanner(engine::AdSize size, engine::AdPosition position) {
    // Only the view in bannerView is destroyed here. It stays in the banners list, and bannerView
    // points to it until RequestNewBanner assigns the new one.
    DestroyBanner();
    return RequestNewBanner(size, position);
}

bool AdmobScript::RequestNewBanner(engine::AdSize size, engine::AdPosition position) {
    // The flag is cleared and the handlers are attached before Load, so a load that completes
    // inside the call can still set it. Clearing it afterwards would wipe that result, and the
    // return value would be false even for a loaded banner.
    bannerstatus = false;
    bannerView = Sdk().CreateBanner(AdIds::Current().AdmobBannerId, size, position);
    SubscribeBanner(*bannerView, false);
    banners.push_back(bannerView);
    Sdk().Load(bannerView);
    return bannerstatus;
}

bool AdmobScript::RequestCustomBanner() {
    const int height = static_cast<int>(engine::World::Current().System<engine::Screen>().Height());
    // The last two arguments place the view: 5 across and a thirteenth of the screen height down,
    // in whole numbers. A height of 1080 gives 1080 / 13 = 83.
    customBannerView = Sdk().CreateBanner(AdIds::Current().AdmobBannerId,
                                          engine::AdSize::MediumRectangle(), 5, height / 13);
    nativebannerstatus = false;
    SubscribeBanner(*customBannerView, true);
    banners.push_back(customBannerView);
    Sdk().Load(customBannerView);
    return nativebannerstatus;
}

// Both kinds of banner need the same five subscriptions, so a table of member pointers picks the
// handlers and the Add calls are written once. The flag belongs to the kind, not to one view: any
// standard banner still reporting events writes bannerstatus, and any custom one writes
// nativebannerstatus.
void AdmobScript::SubscribeBanner(engine::BannerView& banner, bool custom) {
    struct Handlers {
        void (AdmobScript::*loaded)();
        void (AdmobScript::*failed)(const std::string&);
        void (AdmobScript::*opened)();
        void (AdmobScript::*closed)();
        void (AdmobScript::*leaving)();
    };
    static constexpr Handlers kBanner{
        &AdmobScript::HandleOnBannerLoaded, &AdmobScript::HandleOnBannerFailedToLoad,
        &AdmobScript::HandleOnBannerOpened, &AdmobScript::HandleOnBannerClosed,
        &AdmobScript::HandleOnBannerLeavingApplication};
    static constexpr Handlers kCustom{
        &AdmobScript::HandleOnCustomBannerLoaded, &AdmobScript::HandleOnCustomBannerFailedToLoad,
        &AdmobScript::HandleOnCustomBannerOpened, &AdmobScript::HandleOnCustomBannerClosed,
        &AdmobScript::HandleOnCustomBannerLeavingApplication};
    const Handlers& h = custom ? kCustom : kBanner;
    banner.OnLoaded.Add(While(*this, h.loaded));
    banner.OnFailedToLoad.Add(While(*this, h.failed));
    banner.OnOpening.Add(While(*this, h.opened));
    banner.OnClosed.Add(While(*this, h.closed));
    banner.OnLeavingApplication.Add(While(*this, h.leaving));
}

void AdmobScript::DestroyBanner() {
    if (bannerView) {
        Sdk().Destroy(*bannerView);
    }
}

void AdmobScript::DestroyCustomBanner() {
    if (customBannerView) {
        Sdk().Destroy(*customBannerView);
    }
}

void AdmobScript::DestroyAllBanners() {
    // The list keeps views that DestroyBanner or DestroyCustomBanner has already destroyed, so the
    // SDK's Destroy can receive the same view twice. The list is not emptied afterwards.
    for (const auto& banner : banners) {
        Sdk().Destroy(*banner);
    }
}

void AdmobScript::HideBanner() {
    // Before the first request there is no view, and the call does nothing; the other hide and
    // show methods follow the same rule.
    if (bannerView) {
        Sdk().Hide(*bannerView);
    }
}

void AdmobScript::ShowBanner() {
    if (bannerView) {
        Sdk().Show(*bannerView);
    }
}

void AdmobScript::HideCustomBanner() {
    if (customBannerView) {
        Sdk().Hide(*customBannerView);
    }
}

void AdmobScript::ShowCustomBanner() {
    if (customBannerView) {
        Sdk().Show(*customBannerView);
    }
}

void AdmobScript::RequestInterstitial() {
    // Replaces the previous interstitial, and with it the adapter's reference to that ad.
    // ShowInterstitial relies on this to line up the next one.
    interstitial = Sdk().CreateInterstitial(AdIds::Current().AdmobInterstitialId);
    Sdk().Load(interstitial);
    interstitial->OnClosed.Add(While(*this, &AdmobScript::InterstitialClosed));
    interstitial->OnFailedToLoad.Add(While(*this, &AdmobScript::InterstitialFailedToLoad));
    interstitial->OnLeavingApplication.Add(
        While(*this, &AdmobScript::InterstitialLeavingApplication));
    interstitial->OnLoaded.Add(While(*this, &AdmobScript::InterstitialLoaded));
    interstitial->OnOpening.Add(While(*this, &AdmobScript::InterstitialOpened));
}

bool AdmobScript::ShowInterstitial() {
    interstatialstatus = false;
    // The tests run left to right: an ad must exist, be loaded, and be accepted by Show. If one
    // fails, the current interstitial is kept, so an ad that is still loading is not thrown away
    // by an early call.
    if (interstitial && interstitial->IsLoaded() && Sdk().Show(interstitial)) {
        RequestInterstitial();
        interstatialstatus = true;
        return true;
    }
    return false;
}

void AdmobScript::RequestRewardBasedVideo() {
    // The member is static, so a new request from any adapter replaces the video for all of them.
    rewardedAd = Sdk().CreateRewardedVideo(AdIds::Current().AdmobRewarded);
    Sdk().Load(rewardedAd);
}

bool AdmobScript::ShowRewardBasedVideo() {
    rewardedstatus = false;
    if (rewardedAd && rewardedAd->IsLoaded() && Sdk().Show(rewardedAd)) {
        rewardedstatus = true;
    }
    // Runs whether or not a video was shown, unlike the interstitial. A call with no earlier
    // request therefore starts the first load and returns false, and a call during a load replaces
    // the pending video.
    RequestRewardBasedVideo();
    return rewardedstatus;
}

// ---- Service events ----
// Banner and custom-banner views log alike; each handler keeps its own view's status.

void AdmobScript::InterstitialLoaded() {
    engine::Log::Info("HandleAdLoaded event received");
}

void AdmobScript::InterstitialFailedToLoad(const std::string& message) {
    LogFailed(message);
}

void AdmobScript::InterstitialOpened() {
    LogOpened();
}

void AdmobScript::InterstitialClosed() {
    LogClosed();
}

void AdmobScript::InterstitialLeavingApplication() {
    LogLeaving();
}

void AdmobScript::HandleOnBannerLoaded() {
    // The one place where bannerstatus becomes true; failing, closing and leaving the application
    // set it back to false, while opening leaves it alone.
    bannerstatus = true;
}

void AdmobScript::HandleOnBannerFailedToLoad(const std::string& message) {
    LogFailed(message);
    bannerstatus = false;
}

void AdmobScript::HandleOnBannerOpened() {
    LogOpened();
}

void AdmobScript::HandleOnBannerClosed() {
    LogClosed();
    bannerstatus = false;
}

void AdmobScript::HandleOnBannerLeavingApplication() {
    LogLeaving();
    bannerstatus = false;
}

void AdmobScript::HandleOnCustomBannerLoaded() {
    // Counterpart of the standard banner's flag, read by RequestCustomBanner right after its Load.
    nativebannerstatus = true;
}

void AdmobScript::HandleOnCustomBannerFailedToLoad(const std::string& message) {
    LogFailed(message);
    nativebannerstatus = false;
}

void AdmobScript::HandleOnCustomBannerOpened() {
    LogOpened();
}

void AdmobScript::HandleOnCustomBannerClosed() {
    LogClosed();
    nativebannerstatus = false;
}

void AdmobScript::HandleOnCustomBannerLeavingApplication() {
    LogLeaving();
    nativebannerstatus = false;
}

namespace {
// Initialising this constant registers the type before the scene code needs it. The strings are
// the names the registry knows, so renaming a C++ method should leave its string unchanged
// wherever stored data refers to it. RequestBanner and RequestNewBanner are not in the list.
const bool kRegistered = engine::RegisterType<AdmobScript, engine::Behaviour>(
    "AdmobScript", [](engine::TypeBuilder<AdmobScript>& t) {
        t.Method("RequestCustomBanner", &AdmobScript::RequestCustomBanner)
            .Method("DestroyBanner", &AdmobScript::DestroyBanner)
            .Method("DestroyCustomBanner", &AdmobScript::DestroyCustomBanner)
            .Method("DestroyAllBanners", &AdmobScript::DestroyAllBanners)
            .Method("HideBanner", &AdmobScript::HideBanner)
            .Method("ShowBanner", &AdmobScript::ShowBanner)
            .Method("HideCustomBanner", &AdmobScript::HideCustomBanner)
            .Method("ShowCustomBanner", &AdmobScript::ShowCustomBanner)
            .Method("RequestInterstitial", &AdmobScript::RequestInterstitial)
            .Method("ShowInterstitial", &AdmobScript::ShowInterstitial)
            .Method("RequestRewardBasedVideo", &AdmobScript::RequestRewardBasedVideo)
            .Method("ShowRewardBasedVideo", &AdmobScript::ShowRewardBasedVideo);
    });
}  // namespace

}  // namespace game
