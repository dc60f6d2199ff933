#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/services/AdsSdk.h"

namespace engine {

/// The video-ads service: after Initialize it keeps one ad loading or ready for each of its
/// placements ("video", a video that can be closed at once, and "rewardedVideo", one that
/// earns a reward when watched to the end) and reloads a placement after each show. The ads
/// themselves come from the world's AdsSdk, with its fill rate and latency.
class VideoAdsClient final : public WorldSystem {
public:
    explicit VideoAdsClient(World& world) : world_(world) {}

    static VideoAdsClient& Current() { return World::Current().System<VideoAdsClient>(); }

    /// Starts loading every placement for the game `gameId`. A second call changes nothing.
    void Initialize(const std::string& gameId);
    bool IsInitialized() const { return !gameId_.empty(); }
    /// True when the placement has an ad ready; an unknown name is never ready.
    bool IsReady(const std::string& placement) const;
    /// Shows the placement when it is ready and answers true; false otherwise.
    bool Show(const std::string& placement);
    /// The placement's current ad (nullptr for an unknown name), for listening to its events.
    std::shared_ptr<Ad> Placement(const std::string& placement) const;

private:
    void LoadPlacement(const std::string& placement);

    World& world_;
    std::string gameId_;
    std::map<std::string, std::shared_ptr<Ad>, std::less<>> placements_;
};

}  // namespace engine
