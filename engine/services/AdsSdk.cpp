/*
 * Plays the part of an ad network inside the game: requests are answered after a delay taken from
 * the settings, filled or refused by a random draw, and the ads are drawn as overlay widgets.
 * Events are not raised within the call that causes them; Later queues them, and the hook at the
 * start of each frame delivers those that are due. showing_ holds at most one full-screen ad at a
 * time. Changes to what is on screen end in Redraw, which rebuilds the widgets from the current
 * state.
 */
#include "engine/services/AdsSdk.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/services/HouseOverlay.h"
#include "engine/settings/Settings.h"

namespace engine {
namespace {

constexpr int kDefaultFillRate = 100;
constexpr int kDefaultLatencyMs = 300;
constexpr int kDefaultVideoSeconds = 5;

/// Anchor and pivot of a banner at a named position.
Vec2 AnchorOf(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return {0.5f, 1.0f};
        case AdPosition::Bottom:
            return {0.5f, 0.0f};
        case AdPosition::TopLeft:
            return {0.0f, 1.0f};
        case AdPosition::TopRight:
            return {1.0f, 1.0f};
        case AdPosition::BottomLeft:
            return {0.0f, 0.0f};
        case AdPosition::BottomRight:
            return {1.0f, 0.0f};
        case AdPosition::Center:
            break;
    }
    // Center breaks out of the switch to here, as would a number outside the enumerators.
    return {0.5f, 0.5f};
}

}  // namespace

AdsSdk::AdsSdk(World& world) : world_(world) {
    // The order matters: the clock moves first, TickVideo may then queue a reward that is due at
    // once, and Deliver sends it in the same frame. Unscaled time keeps ads running while the
    // game's time scale is 0.
    world.AddPhaseHook(FramePhase::FrameStart, SystemOrder::Ads, [this] {
        const float dt = world_.Clock().unscaledDeltaTime;
        clock_ += dt;
        TickVideo(dt);
        Deliver();
    });
}

AdsSdk::~AdsSdk() = default;

void AdsSdk::Initialize(std::function<void()> done) {
    // A delay of 0 still waits for a coming Deliver, so `done` does not run inside Initialize.
    Later(0.0, [this, done = std::move(done)] {
        initialized_ = true;
        if (done) {
            done();
        }
    });
}

std::shared_ptr<BannerView> AdsSdk::CreateBanner(const std::string& adUnitId, AdSize size,
                                                 AdPosition position) {
    // The caller owns the banner. banners_ only observes it, so that Redraw can find it.
    auto banner = std::make_shared<BannerView>(adUnitId, size, position, Vec2(0.0f));
    banners_.push_back(banner);
    return banner;
}

std::shared_ptr<BannerView> AdsSdk::CreateBanner(const std::string& adUnitId, AdSize size, int x,
                                                 int y) {
    // Without a named position, Redraw places the banner by its offset from the top left corner.
    auto banner = std::make_shared<BannerView>(adUnitId, size, std::nullopt,
                                               Vec2(static_cast<float>(x), static_cast<float>(y)));
    banners_.push_back(banner);
    return banner;
}

std::shared_ptr<InterstitialAd> AdsSdk::CreateInterstitial(const std::string& adUnitId) {
    return std::make_shared<InterstitialAd>(adUnitId);
}

std::shared_ptr<RewardedVideoAd> AdsSdk::CreateRewardedVideo(const std::string& adUnitId) {
    return std::make_shared<RewardedVideoAd>(adUnitId);
}

double AdsSdk::LatencySeconds() const {
    // A negative setting counts as 0, and 300 gives 0.3 seconds.
    return std::max(0, world_.Settings().GetInt("AdsLatencyMs", kDefaultLatencyMs)) / 1000.0;
}

void AdsSdk::Load(const std::shared_ptr<Ad>& ad) {
    if (ad->state_ == AdState::Destroyed || ad->state_ == AdState::Showing) {
        return;
    }
    ad->state_ = AdState::Loading;
    const int fillRate =
        std::clamp(world_.Settings().GetInt("AdsFillRate", kDefaultFillRate), 0, 100);
    // Drawn when the request is made and carried along to the answer, so a fill rate changed in
    // between does not affect it.
    const bool filled = world_.Random().NextInt(0, 100) < fillRate;
    Later(LatencySeconds(), [this, ad, filled] {
        // A view destroyed while its request was out hears nothing more.
        if (ad->state_ != AdState::Loading) {
            return;
        }
        if (filled) {
            ad->state_ = AdState::Loaded;
            Redraw();
            ad->OnLoaded.Raise();
        } else {
            ad->state_ = AdState::Failed;
            ad->OnFailedToLoad.Raise(std::string("No fill"));
        }
    });
}

bool AdsSdk::Show(const std::shared_ptr<Ad>& ad) {
    // Refuses while another ad is on screen, as showing_ and the video timer can serve only one.
    if (!ad->IsLoaded() || showing_) {
        return false;
    }
    ad->state_ = AdState::Showing;
    showing_ = ad;
    // At least one second, which also keeps TickVideo's division by videoLength_ away from zero.
    // Both times are set ahead of Redraw, which reads videoLeft_ to choose between the countdown
    // and the reward text.
    videoLength_ = static_cast<float>(
        std::max(1, world_.Settings().GetInt("AdsVideoSeconds", kDefaultVideoSeconds)));
    videoLeft_ = dynamic_cast<RewardedVideoAd*>(ad.get()) != nullptr ? videoLength_ : 0.0f;
    Redraw();
    Later(0.0, [ad] { ad->OnOpening.Raise(); });
    return true;
}

void AdsSdk::Hide(BannerView& banner) {
    banner.hidden_ = true;
    Redraw();
}

void AdsSdk::Show(BannerView& banner) {
    banner.hidden_ = false;
    Redraw();
}

void AdsSdk::Destroy(BannerView& banner) {
    banner.state_ = AdState::Destroyed;
    Redraw();
}

std::vector<std::shared_ptr<BannerView>> AdsSdk::VisibleBanners() const {
    std::vector<std::shared_ptr<BannerView>> visible;
    for (const auto& weak : banners_) {
        // An expired entry belongs to a banner that its owner has let go, and is passed over.
        if (auto banner = weak.lock(); banner && banner->IsVisible()) {
            visible.push_back(std::move(banner));
        }
    }
    return visible;
}

void AdsSdk::CloseShowing() {
    if (!showing_) {
        return;
    }
    // Cleared ahead of Redraw, so that the new widgets have no ad screen. Leaving the Showing
    // state lets Load accept the ad again. A video closed early brings no reward, as TickVideo
    // then finds nothing showing.
    const std::shared_ptr<Ad> ad = std::exchange(showing_, nullptr);
    ad->state_ = AdState::Shown;
    videoLeft_ = 0.0f;
    Redraw();
    Later(0.0, [ad] { ad->OnClosed.Raise(); });
}

void AdsSdk::Later(double delaySeconds, std::function<void()> event) {
    // Due times are counted on clock_: a delay of 0.3 queued at 2.0 goes out at the first frame
    // start where the clock has reached 2.3.
    pending_.push_back({clock_ + delaySeconds, std::move(event)});
}

void AdsSdk::Deliver() {
    // Events due now go out in the order they were queued; what they queue waits for a later
    // frame, so that a listener never hears its own request answered inside its call.
    std::vector<Pending> due;
    // The due events leave pending_ before the first one runs, because an event may call Later and
    // grow the vector. Queue order wins over due time: if one frame reaches both, an event queued
    // first and due at 0.9 goes ahead of a later one due at 0.8.
    auto notDue = std::stable_partition(pending_.begin(), pending_.end(),
                                        [&](const Pending& p) { return p.due <= clock_; });
    std::move(pending_.begin(), notDue, std::back_inserter(due));
    pending_.erase(pending_.begin(), notDue);
    for (const Pending& p : due) {
        p.event();
    }
}

void AdsSdk::TickVideo(float dt) {
    auto* video = dynamic_cast<RewardedVideoAd*>(showing_.get());
    if (video == nullptr || videoLeft_ <= 0.0f) {
        return;
    }
    // The clamp makes the end exactly 0, so the comparison below is reliable. From then on the
    // test above returns early, and the reward is queued once for each showing.
    videoLeft_ = std::max(0.0f, videoLeft_ - dt);
    if (videoLeft_ == 0.0f) {
        std::shared_ptr<Ad> ad = showing_;
        Later(0.0, [ad] { static_cast<RewardedVideoAd&>(*ad).OnRewarded.Raise(); });
        Redraw();
    } else if (countdown_ && progress_) {
        // Rounded up, so 2.5 seconds left reads as 3. With 3 of 5 seconds left the bar is at 1 -
        // 3/5 = 0.4.
        countdown_->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(videoLeft_)));
        progress_->SetFillAmount(1.0f - videoLeft_ / videoLength_);
    }
}

// ---- Drawing ----

void AdsSdk::Redraw() {
    if (widgets_) {
        world_.Destroy(*widgets_);
    }
    // These two point into the layer just destroyed. TickVideo tests them before writing, so they
    // must be empty until a countdown is drawn again.
    countdown_ = nullptr;
    progress_ = nullptr;
    HouseOverlay& overlay = world_.System<HouseOverlay>();
    const std::vector<std::shared_ptr<BannerView>> visible = VisibleBanners();
    if (visible.empty() && !showing_) {
        widgets_ = nullptr;
        return;
    }
    GameObject& layer = overlay.AddLayer("House Ads");
    widgets_ = layer;
    for (const auto& banner : visible) {
        const AdSize size = banner->Size();
        const Vec2 pixels(static_cast<float>(size.width), static_cast<float>(size.height));
        GameObject* strip = nullptr;
        if (!banner->Position()) {
            // The offset counts down from the top edge while the overlay's y axis points up, hence
            // the sign: (10, 20) lands 10 to the right of the top left corner and 20 below it.
            strip = &overlay.FixedWidget(layer, "Banner", {0.0f, 1.0f}, {0.0f, 1.0f},
                                         {banner->Offset().x, -banner->Offset().y}, pixels);
        } else {
            const Vec2 anchor = AnchorOf(*banner->Position());
            strip = &overlay.FixedWidget(layer, "Banner", anchor, anchor, {0.0f, 0.0f}, pixels);
            // Anchored to both side edges with no extra width, the strip follows the width of its
            // parent and keeps only its height from the ad size.
            if (size.fullWidth) {
                auto& rect = *strip->GetComponent<RectTransform>();
                rect.anchorMin.x = 0.0f;
                rect.anchorMax.x = 1.0f;
                rect.sizeDelta.x = 0.0f;
            }
        }
        overlay.AddPanel(*strip, {0.16f, 0.35f, 0.62f, 0.95f}, 6.0f);
        GameObject& text = overlay.Widget(*strip, "Caption", {0.0f, 0.0f}, {1.0f, 1.0f}, 4.0f);
        overlay.AddLabel(text, "Koravelle - more fun with friends", 18.0f, Color(1.0f));
    }
    if (!showing_) {
        return;
    }
    const bool video = dynamic_cast<RewardedVideoAd*>(showing_.get()) != nullptr;
    GameObject& screen = overlay.Widget(layer, video ? "Rewarded Video" : "Interstitial",
                                        {0.0f, 0.0f}, {1.0f, 1.0f});
    overlay.AddPanel(screen, {0.05f, 0.07f, 0.12f, 0.97f});
    GameObject& title = overlay.Widget(screen, "Title", {0.1f, 0.55f}, {0.9f, 0.75f});
    overlay.AddLabel(title, video ? "Watch to earn your reward" : "Koravelle", 48.0f, Color(1.0f));
    // A video has two looks: a countdown with a bar while time is left, and the reward text once
    // TickVideo has reached 0 and called Redraw. An interstitial gets neither.
    if (video && videoLeft_ > 0.0f) {
        GameObject& countdown = overlay.Widget(screen, "Countdown", {0.3f, 0.35f}, {0.7f, 0.5f});
        overlay.AddLabel(countdown, "", 32.0f, Color(1.0f));
        countdown_ = countdown.GetComponent<Text>();
        GameObject& bar = overlay.Widget(screen, "Progress", {0.2f, 0.28f}, {0.8f, 0.31f});
        overlay.AddPanel(bar, {0.3f, 0.75f, 0.35f, 1.0f}, 4.0f);
        progress_ = bar.GetComponent<Image>();
        progress_->filled = true;
        progress_->SetFillAmount(0.0f);
        countdown_->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(videoLeft_)));
    } else if (video) {
        GameObject& done = overlay.Widget(screen, "Reward", {0.3f, 0.35f}, {0.7f, 0.5f});
        overlay.AddLabel(done, "Reward earned", 32.0f, Color(1.0f));
    }
    // The button is there from the start, also while a video is still running.
    overlay.AddButton(screen, "Close", "X", {0.95f, 0.92f}, {64.0f, 64.0f},
                      [this] { CloseShowing(); });
}

}  // namespace engine
