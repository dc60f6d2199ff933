#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/services/AdsSdk.h"

namespace game {

/// The thin layer between the ads facade and the ads service: it owns the banner views, the
/// interstitial and the rewarded video, and writes the service's events to the debug log. One
/// adapter lives from the first scene that holds it to the end; a later one removes itself.
class AdmobScript final : public engine::Behaviour {
public:
    static engine::Ref<AdmobScript> instance() { return instance_; }

    /// The current standard or smart banner; none until the first banner request.
    std::shared_ptr<engine::BannerView> bannerView;
    /// The current custom medium-rectangle banner; none until requested.
    std::shared_ptr<engine::BannerView> customBannerView;
    std::shared_ptr<engine::InterstitialAd> interstitial;
    /// The current rewarded video, shared by every adapter of the process.
    static inline std::shared_ptr<engine::RewardedVideoAd> rewardedAd;
    /// Every banner view this adapter made, in creation order; it only grows.
    std::vector<std::shared_ptr<engine::BannerView>> banners;

    /// A second adapter destroys its object; the first is kept across loads.
    void Awake() override;
    /// Initialises the ads service.
    void Start() override;

    /// Destroys the current banner view, then RequestNewBanner.
    bool RequestBanner(engine::AdSize size, engine::AdPosition position);
    /// Adds a banner view without removing the current one and loads it; answers whether the
    /// view has reported a loaded ad, normally false because loads complete later.
    bool RequestNewBanner(engine::AdSize size, engine::AdPosition position);
    /// A medium rectangle near the top-left corner; earlier custom views stay.
    bool RequestCustomBanner();
    void DestroyBanner();
    void DestroyCustomBanner();
    void DestroyAllBanners();
    void HideBanner();
    void ShowBanner();
    void HideCustomBanner();
    void ShowCustomBanner();
    void RequestInterstitial();
    /// Shows a loaded interstitial and starts loading the next; false when none is loaded.
    bool ShowInterstitial();
    void RequestRewardBasedVideo();
    /// Shows a loaded rewarded video; in every case a fresh one starts loading.
    bool ShowRewardBasedVideo();

    // ---- Service events ----
    void InterstitialLoaded();
    void InterstitialFailedToLoad(const std::string& message);
    void InterstitialOpened();
    void InterstitialClosed();
    void InterstitialLeavingApplication();
    void HandleOnBannerLoaded();
    void HandleOnBannerFailedToLoad(const std::string& message);
    void HandleOnBannerOpened();
    void HandleOnBannerClosed();
    void HandleOnBannerLeavingApplication();
    void HandleOnCustomBannerLoaded();
    void HandleOnCustomBannerFailedToLoad(const std::string& message);
    void HandleOnCustomBannerOpened();
    void HandleOnCustomBannerClosed();
    void HandleOnCustomBannerLeavingApplication();

private:
    /// Subscribes the five banner (or custom-banner) handlers to the events of `banner`.
    void SubscribeBanner(engine::BannerView& banner, bool custom);

    static inline engine::Ref<AdmobScript> instance_;
    bool interstatialstatus = false;
    bool rewardedstatus = false;
    bool bannerstatus = false;
    bool nativebannerstatus = false;
};

}  // namespace game
