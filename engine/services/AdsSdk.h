#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

/// Where a banner view sits on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

/// A banner's size in pixels. A full-width banner spans the screen's width, whatever `width`
/// says, and is `height` pixels tall.
struct AdSize {
    int width = 320;
    int height = 50;
    bool fullWidth = false;

    static constexpr AdSize Banner() { return {320, 50, false}; }
    static constexpr AdSize SmartBanner() { return {0, 50, true}; }
    static constexpr AdSize MediumRectangle() { return {300, 250, false}; }
    bool operator==(const AdSize&) const = default;
};

/// Listeners of one ad event, called in the order they were added.
template <class... Args>
class AdEvent {
public:
    void Add(std::function<void(Args...)> listener) { listeners_.push_back(std::move(listener)); }
    void Raise(const Args&... args) const {
        // A listener may add another; it hears the next raise.
        const auto listeners = listeners_;
        for (const auto& listener : listeners) {
            listener(args...);
        }
    }
    std::size_t size() const { return listeners_.size(); }

private:
    std::vector<std::function<void(Args...)>> listeners_;
};

/// What an ad has got to.
enum class AdState { Idle, Loading, Loaded, Failed, Showing, Shown, Destroyed };

/// What every ad object has: its ad unit, its state and the events of its loading and showing.
/// Events are raised from the ads system's frame hook, never from inside the call that caused
/// them.
class Ad {
public:
    explicit Ad(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
    virtual ~Ad() = default;
    Ad(const Ad&) = delete;
    Ad& operator=(const Ad&) = delete;

    const std::string& AdUnitId() const { return adUnitId_; }
    AdState State() const { return state_; }
    bool IsLoaded() const { return state_ == AdState::Loaded; }

    AdEvent<> OnLoaded;
    AdEvent<std::string> OnFailedToLoad;
    AdEvent<> OnOpening;
    AdEvent<> OnClosed;
    AdEvent<> OnLeavingApplication;

private:
    friend class AdsSdk;
    friend class HouseOverlay;
    std::string adUnitId_;
    AdState state_ = AdState::Idle;
};

/// A banner strip or rectangle, placed by a named position or by an offset in pixels from the
/// screen's top-left corner. Shown as soon as it has loaded, unless it was hidden.
class BannerView final : public Ad {
public:
    BannerView(std::string adUnitId, AdSize size, std::optional<AdPosition> position, Vec2 offset)
        : Ad(std::move(adUnitId)), size_(size), position_(position), offset_(offset) {}

    AdSize Size() const { return size_; }
    /// Empty when the view is placed by Offset().
    std::optional<AdPosition> Position() const { return position_; }
    Vec2 Offset() const { return offset_; }
    bool IsHidden() const { return hidden_; }
    /// True while the ad is on screen: loaded, not hidden, not destroyed.
    bool IsVisible() const { return IsLoaded() && !hidden_; }

private:
    friend class AdsSdk;
    AdSize size_;
    std::optional<AdPosition> position_;
    Vec2 offset_;
    bool hidden_ = false;
};

/// A full-screen ad with a close button.
class InterstitialAd final : public Ad {
public:
    using Ad::Ad;
};

/// A short video that earns a reward when it is watched to the end. OnRewarded is raised only
/// then; closing it early raises OnClosed alone.
class RewardedVideoAd final : public Ad {
public:
    using Ad::Ad;
    AdEvent<> OnRewarded;
};

/// The mobile advertising service of a world. Ads are made here, loaded with a default
/// request and shown; their results come later as events, delivered on the main thread at the
/// start of a frame (never inside the call that asked). On the desktop the ads are the game's
/// own house ads, drawn as HUD widgets (in headless runs the widgets exist but nothing draws
/// them).
///
/// Two settings shape the simulated network: "AdsFillRate", the percentage of loads that
/// succeed (100 when unset), and "AdsLatencyMs", how long a load takes in milliseconds of
/// real time (300 when unset). "AdsVideoSeconds" is the length of a rewarded video (5 when
/// unset).
class AdsSdk final : public WorldSystem {
public:
    explicit AdsSdk(World& world);
    ~AdsSdk() override;

    static AdsSdk& Current() { return World::Current().System<AdsSdk>(); }

    /// Starts the service; `done` is called once it is ready, at the start of a later frame.
    void Initialize(std::function<void()> done);
    bool IsInitialized() const { return initialized_; }

    std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                             AdPosition position);
    /// A banner whose top-left corner is `x`, `y` pixels from the screen's top-left corner.
    std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size, int x,
                                             int y);
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId);
    std::shared_ptr<RewardedVideoAd> CreateRewardedVideo(const std::string& adUnitId);

    /// Sends a default request for `ad`; OnLoaded or OnFailedToLoad follows. A destroyed or
    /// showing ad ignores it.
    void Load(const std::shared_ptr<Ad>& ad);
    /// Shows a loaded interstitial or rewarded video (OnOpening follows); false otherwise.
    bool Show(const std::shared_ptr<Ad>& ad);
    void Hide(BannerView& banner);
    void Show(BannerView& banner);
    /// Takes the view off the screen for good; later loads and shows do nothing.
    void Destroy(BannerView& banner);

    /// The banners made so far that are on screen now, in creation order.
    std::vector<std::shared_ptr<BannerView>> VisibleBanners() const;
    /// The interstitial or video on screen, or nullptr.
    std::shared_ptr<Ad> Showing() const { return showing_; }
    /// Seconds left of the rewarded video on screen; 0 when none plays or it has ended.
    float VideoSecondsLeft() const { return videoLeft_; }
    /// The close button of the ad on screen was pressed: ends it (OnClosed follows).
    void CloseShowing();

private:
    void Later(double delaySeconds, std::function<void()> event);
    void Deliver();
    void TickVideo(float dt);
    double LatencySeconds() const;

    World& world_;
    /// Puts the widgets of the banners and the ad on screen in line with their state.
    void Redraw();

    Ref<GameObject> widgets_;
    Ref<Text> countdown_;
    Ref<Image> progress_;
    bool initialized_ = false;
    double clock_ = 0.0;
    struct Pending {
        double due;
        std::function<void()> event;
    };
    std::vector<Pending> pending_;
    std::vector<std::weak_ptr<BannerView>> banners_;
    std::shared_ptr<Ad> showing_;
    float videoLeft_ = 0.0f;
    float videoLength_ = 1.0f;
};

}  // namespace engine
