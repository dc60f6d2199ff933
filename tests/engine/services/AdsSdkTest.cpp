/*
 * Drives the ad service inside a test world, frame by frame, with no real ad network. A test sets
 * the service's settings, creates an ad, adds handlers to its events, calls Load and then steps
 * the world, because load results are delivered by a frame and not by the call. Interstitials and
 * rewarded videos take the screen through Show and end with a click on a close button, while
 * banners appear in the UI draw list once loaded. The latency, fill rate and video length are set
 * before the Load or Show they are to affect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/AdsSdk.h"
#include "engine/settings/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiDrawList.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::AdsSdk;

class AdsService : public testing_support::WorldTest {
protected:
    AdsSdk& Sdk() { return world().System<AdsSdk>(); }
    /// The close button of the ad on screen, or nullptr.
    engine::Button* CloseButton() {
        engine::Button* found = nullptr;
        // The search covers the world and not just the ad, so a test using this must have no other
        // button in the world.
        if (Sdk().Showing()) {
            found = world().FindFirst<engine::Button>();
        }
        return found;
    }
};

TEST_F(AdsService, LoadResultsArriveAfterTheLatencyAtTheStartOfAFrame) {
    world().Settings().SetInt("AdsLatencyMs", 250);
    auto ad = Sdk().CreateInterstitial("unit");
    std::vector<std::string> events;
    ad->OnLoaded.Add([&] { events.push_back("loaded"); });
    Sdk().Load(ad);
    EXPECT_TRUE(events.empty()) << "a result must never arrive inside the call";
    EXPECT_FALSE(ad->IsLoaded());
    Step(12, 0.02f);  // 0.24 s
    EXPECT_TRUE(events.empty());
    // Twelve frames made 0.24 s, short of the 250 ms latency; the thirteenth makes 0.26 s and is
    // the first that may deliver.
    Step(1, 0.02f);
    EXPECT_EQ(events, std::vector<std::string>{"loaded"});
    EXPECT_TRUE(ad->IsLoaded());

    world().Settings().SetInt("AdsLatencyMs", 0);
    auto next = Sdk().CreateRewardedVideo("unit");
    bool loaded = false;
    next->OnLoaded.Add([&] { loaded = true; });
    Sdk().Load(next);
    EXPECT_FALSE(loaded) << "even without latency the result waits for the next frame";
    Step();
    EXPECT_TRUE(loaded);
}

TEST_F(AdsService, AFillRateOfZeroMakesEveryLoadFail) {
    world().Settings().SetInt("AdsFillRate", 0);
    world().Settings().SetInt("AdsLatencyMs", 0);
    auto banner = Sdk().CreateBanner("unit", engine::AdSize::Banner(), engine::AdPosition::Top);
    std::vector<std::string> failures;
    banner->OnFailedToLoad.Add([&](const std::string& message) { failures.push_back(message); });
    bool loaded = false;
    banner->OnLoaded.Add([&] { loaded = true; });
    // The same banner is loaded again after each failure, with a frame between so that one result
    // is in before the next load starts. A failure must neither block the ad nor swallow a later
    // report, hence exactly 20 messages.
    for (int i = 0; i < 20; ++i) {
        Sdk().Load(banner);
        Step();
    }
    EXPECT_FALSE(loaded);
    EXPECT_EQ(failures.size(), 20u);
    EXPECT_EQ(failures.front(), "No fill");
    EXPECT_TRUE(Sdk().VisibleBanners().empty());
}

TEST_F(AdsService, ARewardedVideoRewardsOnlyWhenWatchedToTheEnd) {
    struct Case {
        const char* name;
        float watchedSeconds;
        bool rewarded;
    };
    // The video lasts 5 s and frames last 0.05 s, so 4.9 and 5.1 lie two frames on either side of
    // the end. Rounding in the summed frame times therefore cannot decide a case.
    const Case cases[] = {
        {"closed at once", 0.0f, false},
        {"closed a moment before the end", 4.9f, false},
        {"watched to the end", 5.1f, true},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps an earlier ad out of the next one; the settings must
        // follow it, since they belong to that world.
        MakeWorld();
        world().Settings().SetInt("AdsLatencyMs", 0);
        world().Settings().SetInt("AdsVideoSeconds", 5);
        auto video = Sdk().CreateRewardedVideo("unit");
        int rewards = 0;
        int closes = 0;
        video->OnRewarded.Add([&] { ++rewards; });
        video->OnClosed.Add([&] { ++closes; });
        Sdk().Load(video);
        Step();
        ASSERT_TRUE(Sdk().Show(video)) << c.name;
        EXPECT_FALSE(Sdk().Show(video)) << "one ad at a time";
        StepSeconds(c.watchedSeconds, 0.05f);
        // The button must be there even after 0 s: a video can be closed early, at the cost of the
        // reward.
        engine::Button* close = CloseButton();
        ASSERT_NE(close, nullptr) << c.name;
        close->Click();
        Step(2);
        EXPECT_EQ(rewards, c.rewarded ? 1 : 0) << c.name;
        EXPECT_EQ(closes, 1) << c.name;
        EXPECT_EQ(Sdk().Showing(), nullptr) << c.name;
        EXPECT_FALSE(video->IsLoaded()) << "a shown ad is used up: " << c.name;
    }
}

TEST_F(AdsService, BannersAreDrawnWhereAskedUntilHiddenOrDestroyed) {
    world().Settings().SetInt("AdsLatencyMs", 0);
    auto standard =
        Sdk().CreateBanner("unit", engine::AdSize::Banner(), engine::AdPosition::BottomRight);
    auto offset = Sdk().CreateBanner("unit", engine::AdSize::MediumRectangle(), 5, 55);
    auto smart = Sdk().CreateBanner("unit", engine::AdSize::SmartBanner(), engine::AdPosition::Top);
    Sdk().Load(standard);
    Sdk().Load(offset);
    Sdk().Load(smart);
    Step();
    ASSERT_EQ(Sdk().VisibleBanners().size(), 3u);

    // Each banner is a strip or rectangle of the HUD's draw list, in pixels from bottom-left.
    auto HasRect = [&](engine::Vec2 min, engine::Vec2 max) {
        // The list is built anew at each call, so a check sees the banners as they are now. Half a
        // pixel of tolerance absorbs rounding in the layout.
        for (const engine::UiDrawItem& item :
             engine::BuildUiDrawList(world(), {1280, 720}, nullptr, nullptr)) {
            if (glm::all(glm::lessThan(glm::abs(item.rect.min - min), engine::Vec2(0.5f))) &&
                glm::all(glm::lessThan(glm::abs(item.rect.max - max), engine::Vec2(0.5f)))) {
                return true;
            }
        }
        return false;
    };
    // In a 1280 by 720 window a 320 by 50 banner at the bottom right starts at x = 1280 - 320 =
    // 960. The offset 5, 55 counts from the top left: the top edge is 720 - 55 = 665 and the
    // bottom 665 - 250 = 415. The smart banner spans the full width, from 720 - 50 = 670 up.
    EXPECT_TRUE(HasRect({960, 0}, {1280, 50}));
    EXPECT_TRUE(HasRect({5, 415}, {305, 665}));
    EXPECT_TRUE(HasRect({0, 670}, {1280, 720}));

    Sdk().Hide(*standard);
    Sdk().Destroy(*offset);
    Step();
    EXPECT_FALSE(HasRect({960, 0}, {1280, 50}));
    EXPECT_FALSE(HasRect({5, 415}, {305, 665}));
    EXPECT_TRUE(HasRect({0, 670}, {1280, 720}));
    // A hidden banner comes back through Show without another Load, whereas loading the destroyed
    // one must not revive it.
    Sdk().Show(*standard);
    Sdk().Load(offset);
    Step();
    EXPECT_TRUE(HasRect({960, 0}, {1280, 50}));
    EXPECT_FALSE(HasRect({5, 415}, {305, 665})) << "a destroyed view stays gone";
}

}  // namespace
