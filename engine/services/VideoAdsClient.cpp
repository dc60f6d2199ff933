/*
 * Keeps one current ad per placement in a map and puts a new one in its place when the old ad
 * closes, or when Show finds that its load failed. The game id is both the initialized flag and
 * the prefix of each ad unit, so Initialize stores it before it loads anything.
 */
#include "engine/services/VideoAdsClient.h"

namespace engine {
namespace {

constexpr const char* kVideo = "video";
constexpr const char* kRewardedVideo = "rewardedVideo";

}  // namespace

void VideoAdsClient::Initialize(const std::string& gameId) {
    if (IsInitialized() || gameId.empty()) {
        return;
    }
    gameId_ = gameId;
    LoadPlacement(kVideo);
    LoadPlacement(kRewardedVideo);
}

void VideoAdsClient::LoadPlacement(const std::string& placement) {
    AdsSdk& sdk = world_.System<AdsSdk>();
    const std::string unit = gameId_ + "/" + placement;
    std::shared_ptr<Ad> ad;
    if (placement == kRewardedVideo) {
        ad = sdk.CreateRewardedVideo(unit);
    } else {
        ad = sdk.CreateInterstitial(unit);
    }
    // The next ad of the placement loads once this one has been seen.
    ad->OnClosed.Add([this, placement] { LoadPlacement(placement); });
    // This replaces the placement's earlier ad, so code that listens to an ad's events has to
    // fetch Placement again after a reload.
    placements_[placement] = ad;
    sdk.Load(ad);
}

bool VideoAdsClient::IsReady(const std::string& placement) const {
    const std::shared_ptr<Ad> ad = Placement(placement);
    return ad && ad->IsLoaded();
}

bool VideoAdsClient::Show(const std::string& placement) {
    const std::shared_ptr<Ad> ad = Placement(placement);
    // An unknown name has no ad, so it skips this branch and never starts a load.
    if (ad && ad->State() == AdState::Failed) {
        // A placement whose load failed asks again; this show still finds nothing ready.
        LoadPlacement(placement);
        return false;
    }
    return ad && world_.System<AdsSdk>().Show(ad);
}

std::shared_ptr<Ad> VideoAdsClient::Placement(const std::string& placement) const {
    auto it = placements_.find(placement);
    return it == placements_.end() ? nullptr : it->second;
}

}  // namespace engine
