/*
 * Drives the ads facade and the screen components built on it, and watches the result in the ads
 * service, the adapter, the video client, the rating pop-up and the log. Requests start loads that
 * complete in later frames, so the tests step the world between asking for something and looking
 * for it. Showing an ad also makes the adapter replace it with a new one, so the expected ad is
 * taken before the call. Settings such as latency and fill rate must be written before the loads
 * they are meant to affect.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/services/RatingPopup.h"
#include "game/ads/AdIds.h"
#include "game/ads/BannerScript.h"
#include "game/ads/NativeAdsController.h"
#include "game/ads/admobbanner.h"
#include "tests/game/ads/AdsFixture.h"

namespace {

using game::Ads;

class AdsFacade : public ads_testing::AdsFixture {};

TEST_F(AdsFacade, RequestsGoToTheAdapterOrTheVideoClientByStore) {
    using Expect = std::function<std::shared_ptr<engine::Ad>(AdsFacade&)>;
    // These look the ad up when called instead of holding it, because each case runs in a new
    // world with ads of its own.
    const Expect interstitial = [](AdsFacade& t) { return t.Adapter().interstitial; };
    const Expect rewarded = [](AdsFacade&) { return game::AdmobScript::rewardedAd; };
    const Expect video = [](AdsFacade& t) { return t.Videos().Placement("video"); };
    const Expect rewardedVideo = [](AdsFacade& t) { return t.Videos().Placement("rewardedVideo"); };
    struct Case {
        const char* name;
        Ads::APKFor store;
        std::function<void(Ads&)> call;
        Expect shown;
    };
    const Case cases[] = {
        {"Show_Ads on Android", Ads::APKFor::Android, [](Ads& a) { a.Show_Ads(); }, interstitial},
        {"Show_Ads on Amazon", Ads::APKFor::Amazon, [](Ads& a) { a.Show_Ads(); }, video},
        {"AmazonAds", Ads::APKFor::Android, [](Ads& a) { a.AmazonAds(); }, video},
        {"ShowKestroAd", Ads::APKFor::Android, [](Ads& a) { a.ShowKestroAd(); }, video},
        {"ShowKestroRewardedVideo", Ads::APKFor::Amazon,
         [](Ads& a) { a.ShowKestroRewardedVideo(); }, rewardedVideo},
        {"ShowAdMobInterstitial", Ads::APKFor::Amazon, [](Ads& a) { a.ShowAdMobInterstitial(); },
         interstitial},
        {"ShowAdmobRewardedAd", Ads::APKFor::Android, [](Ads& a) { a.ShowAdmobRewardedAd(); },
         rewarded},
    };
    for (const Case& c : cases) {
        MakeWorld();
        Ads& ads = MakeFacade(c.store);
        EXPECT_EQ(ads.AmazonBuild, c.store == Ads::APKFor::Amazon) << c.name;
        // Taken before the call, since showing an interstitial or a rewarded ad puts a new object
        // in its place and a later lookup would find the wrong one.
        const std::shared_ptr<engine::Ad> expected = c.shown(*this);
        ASSERT_TRUE(expected && expected->IsLoaded()) << c.name;
        c.call(ads);
        EXPECT_EQ(Sdk().Showing(), expected) << c.name;
    }
}

TEST_F(AdsFacade, LinksOpenTheStorePagesAndDocumentsOfTheBuild) {
    world();  // the settings are read from the current world's content folder
    const game::AdIds::Settings& ids = game::AdIds::Current();
    struct Case {
        const char* name;
        Ads::APKFor store;
        std::function<void(Ads&)> call;
        std::string opened;
    };
    const Case cases[] = {
        {"Show_Rating on Android", Ads::APKFor::Android, [](Ads& a) { a.Show_Rating(); },
         ids.GooglePlayAppLink + ids.ApplicationId},
        {"Show_Rating on Amazon", Ads::APKFor::Amazon, [](Ads& a) { a.Show_Rating(); },
         ids.AmazonAppLink + ids.ApplicationId},
        {"More_Games on Android", Ads::APKFor::Android, [](Ads& a) { a.More_Games(); },
         ids.MoreGamesURL},
        {"More_Games on Amazon", Ads::APKFor::Amazon, [](Ads& a) { a.More_Games(); },
         ids.AmazonAppLink + ids.ApplicationId},
        {"ShowPrivacyDocument", Ads::APKFor::Android, [](Ads& a) { a.ShowPrivacyDocument(); },
         ids.PrivacyURL},
    };
    for (const Case& c : cases) {
        MakeWorld();
        Ads& ads = MakeFacade(c.store);
        // Drops what start-up logged, so the comparison below can demand that the call writes
        // exactly one Info line, the opened address.
        log->Clear();
        c.call(ads);
        EXPECT_EQ(log->Texts(engine::LogLevel::Info),
                  std::vector<std::string>{"Open URL: " + c.opened})
            << c.name;
    }
}

TEST_F(AdsFacade, TheStoredBannerKindChoosesTheBannerRequest) {
    struct Case {
        Ads::BannerType type;
        int stored;
        engine::AdSize size;
        bool custom;
    };
    const Case cases[] = {
        {Ads::BannerType::Banner, 1, engine::AdSize::Banner(), false},
        {Ads::BannerType::SmartBanner, 2, engine::AdSize::SmartBanner(), false},
        {Ads::BannerType::CustomNative, 3, engine::AdSize::MediumRectangle(), true},
    };
    for (const Case& c : cases) {
        MakeWorld();
        // Written before MakeFacade, because the facade stores its own kind when it wakes. Writing
        // it afterwards would overwrite that kind, and the check for 1, 2 or 3 would fail.
        world().Settings().SetInt("banner", 0);
        Ads& ads = MakeFacade(Ads::APKFor::Android, c.type);
        // Set after the facade has woken and still honoured, as the position is used when the
        // banner is requested. The custom banner is placed by an offset instead.
        ads.bannerPosition = engine::AdPosition::TopRight;
        EXPECT_EQ(ads.Banner(), c.stored) << "the facade's wake stores the build's banner kind";
        EXPECT_FALSE(ads.ShowAdmobBanner()) << "the load completes later";
        ASSERT_EQ(Adapter().banners.size(), 1u);
        const auto& view = Adapter().banners.front();
        EXPECT_EQ(view->Size(), c.size);
        // Works in both directions: the CustomNative row must use the custom view, and the other
        // two rows must not.
        EXPECT_EQ(view == Adapter().customBannerView, c.custom);
        if (c.custom) {
            // Near the top-left corner: 720 / 13 pixels down, rounded towards zero.
            EXPECT_EQ(view->Offset(), engine::Vec2(5.0f, 55.0f));
        } else {
            EXPECT_EQ(view->Position(), engine::AdPosition::TopRight);
        }
        Step();
        EXPECT_EQ(Sdk().VisibleBanners().size(), 1u);
    }
}

TEST_F(AdsFacade, WithNoBannerStoredShowBannerRequestsNothing) {
    Ads& ads = MakeFacade();
    // Replaces the kind 1 that the facade stored on waking with its default banner type.
    ads.SetBanner(0);
    EXPECT_FALSE(ads.ShowAdmobBanner());
    ads.ShowBanner();
    EXPECT_TRUE(Adapter().banners.empty());
    // Asking for a smart banner by name does not depend on the stored kind: it makes the request
    // although 0 is stored, and leaves 2 behind.
    ads.ShowAdmobSmartBanner();
    EXPECT_EQ(ads.Banner(), 2);
    ASSERT_EQ(Adapter().banners.size(), 1u);
    EXPECT_EQ(Adapter().bannerView->Size(), engine::AdSize::SmartBanner());
}

TEST_F(AdsFacade, HidingTheSmartBannerHidesTheSharedStandardView) {
    Ads& ads = MakeFacade();
    ads.ShowAdmobBanner();
    ads.ShowAdmobNative();
    Step();
    ASSERT_EQ(Sdk().VisibleBanners().size(), 2u);
    // No smart banner was requested here. The view that disappears is the one ShowAdmobBanner
    // made, because both standard kinds share `bannerView`.
    ads.HideGivenAdmobBanner(Ads::BannerType::SmartBanner);
    EXPECT_TRUE(Adapter().bannerView->IsHidden());
    EXPECT_FALSE(Adapter().customBannerView->IsHidden());
    ads.HideGivenAdmobBanner(Ads::BannerType::CustomNative);
    EXPECT_TRUE(Adapter().customBannerView->IsHidden());
    EXPECT_TRUE(Sdk().VisibleBanners().empty());
}

TEST_F(AdsFacade, RewardedVideoFallsBackThroughTheSourcesInOrder) {
    MakeFacade();
    Ads& ads = *Ads::Calling();
    // Later loads take a second, so a source used once stays empty for the rest of the test.
    world().Settings().SetInt("AdsLatencyMs", 1000);
    // Holds the four ads loaded at start-up, from first choice to last. The list is filled before
    // any show, since `rewardedAd` and `interstitial` point to new, still loading ads after
    // theirs.
    const std::vector<std::shared_ptr<engine::Ad>> order = {
        game::AdmobScript::rewardedAd, Videos().Placement("rewardedVideo"),
        Videos().Placement("video"), Adapter().interstitial};
    for (std::size_t i = 0; i < order.size(); ++i) {
        ads.ShowRewardedVideo();
        EXPECT_EQ(Sdk().Showing(), order[i]) << "source " << i;
        // Without closing, the ad just shown would still be on screen when the next source is
        // asked for.
        CloseAd();
    }
    // The fifth request finds all four sources used and their replacements still loading, so
    // nothing is shown.
    ads.ShowRewardedVideo();
    EXPECT_EQ(Sdk().Showing(), nullptr);
}

TEST_F(AdsFacade, RewardedVideoWithNothingLoadedShowsAndReportsNothing) {
    // Set before MakeFacade, so that the very first loads already come back empty.
    world().Settings().SetInt("AdsFillRate", 0);
    Ads& ads = MakeFacade();
    log->Clear();
    ads.ShowRewardedVideo();
    EXPECT_EQ(Sdk().Showing(), nullptr);
    EXPECT_TRUE(log->Texts(engine::LogLevel::Warning).empty());
    EXPECT_TRUE(log->Texts(engine::LogLevel::Error).empty());
}

TEST_F(AdsFacade, AnInterstitialIsShownOnceAndTheNextLoadsBehindIt) {
    // MakeFacade writes a latency of 0 only when the key is absent, so this value stands and the
    // first load takes half a second.
    world().Settings().SetInt("AdsLatencyMs", 500);
    MakeFacade();
    EXPECT_FALSE(Adapter().ShowInterstitial()) << "the first load has not come back";
    const auto first = Adapter().interstitial;
    EXPECT_EQ(Adapter().interstitial, first) << "a failed show starts no new load";
    // 0.6 seconds is just past the 0.5 second latency, so the first load has come back.
    StepSeconds(0.6f);
    ASSERT_TRUE(Adapter().ShowInterstitial());
    EXPECT_NE(Adapter().interstitial, first) << "the next one loads at once";
    CloseAd();
    EXPECT_FALSE(Adapter().ShowInterstitial()) << "until that load completes";
    StepSeconds(0.6f);
    EXPECT_TRUE(Adapter().ShowInterstitial());
    // Two loads have completed and a third has only begun. The second show is not among the opened
    // events, because no frame has run since it to deliver one.
    EXPECT_EQ(log->Count("HandleAdLoaded event received"), 2);
    EXPECT_EQ(log->Count("HandleAdOpened event received"), 1);
    EXPECT_EQ(log->Count("HandleAdClosed event received"), 1);
}

TEST_F(AdsFacade, ARewardedVideoIsReloadedAfterEveryShowAttempt) {
    world().Settings().SetInt("AdsLatencyMs", 500);
    MakeFacade();
    const auto first = game::AdmobScript::rewardedAd;
    EXPECT_FALSE(Adapter().ShowRewardBasedVideo());
    // Unlike the interstitial, which stays in place after a failed show, the rewarded ad is
    // replaced even though it was not shown.
    EXPECT_NE(game::AdmobScript::rewardedAd, first);
    EXPECT_EQ(game::AdmobScript::rewardedAd->State(), engine::AdState::Loading);
}

TEST_F(AdsFacade, FailedLoadsAreLoggedWithTheServicesMessage) {
    world().Settings().SetInt("AdsFillRate", 0);
    Ads& ads = MakeFacade();
    ads.ShowAdmobBanner();
    Step();
    // The rewarded ad gets no fill either, so a count of exactly 2 also means that it does not
    // report through this line.
    EXPECT_EQ(log->Count("HandleFailedToReceiveAd event received with message: No fill"), 2)
        << "the first interstitial and the banner";
}

TEST_F(AdsFacade, ScreenComponentsPlaceTheirBannersWhileShown) {
    MakeFacade();
    engine::GameObject& screen = world().CreateObject("Screen");
    // The object is inactive while the component is added, so each later activation is one showing
    // and the requests can be counted.
    screen.SetActive(false);
    screen.AddComponent<game::admobbanner>();
    screen.SetActive(true);
    screen.SetActive(false);
    screen.SetActive(true);
    ASSERT_EQ(Adapter().banners.size(), 2u) << "each showing requests a fresh banner";
    // A replaced banner stays in `banners` as a destroyed entry, so the size of the list counts
    // requests made, not banners alive.
    EXPECT_EQ(Adapter().banners[0]->State(), engine::AdState::Destroyed);
    Step();
    screen.SetActive(false);
    EXPECT_TRUE(Adapter().bannerView->IsHidden());

    engine::GameObject& panel = world().CreateObject("Panel");
    panel.SetActive(false);
    panel.AddComponent<game::NativeAdsController>();
    // Remembered before the panel opens, because opening it shows this ad and the adapter then
    // moves on to the next one.
    const auto interstitial = Adapter().interstitial;
    panel.SetActive(true);
    EXPECT_EQ(Sdk().Showing(), interstitial);
    ASSERT_NE(Adapter().customBannerView, nullptr);
    EXPECT_TRUE(Adapter().bannerView->IsHidden());
    // Kept to prove that closing the panel requests a new standard view instead of revealing the
    // hidden one.
    const auto standard = Adapter().bannerView;
    Step();
    panel.SetActive(false);
    EXPECT_TRUE(Adapter().customBannerView->IsHidden());
    EXPECT_NE(Adapter().bannerView, standard) << "a fresh standard banner comes back";
}

TEST_F(AdsFacade, BannerScriptRequestsThreeBannersAtItsStart) {
    MakeFacade();
    world().CreateObject("Shop").AddComponent<game::BannerScript>();
    // The component makes its requests when it starts, which happens in this frame and not in
    // AddComponent.
    Step();
    const auto& banners = Adapter().banners;
    ASSERT_EQ(banners.size(), 3u);
    EXPECT_EQ(banners[0]->Size(), engine::AdSize::Banner());
    EXPECT_EQ(banners[1]->Size(), engine::AdSize::SmartBanner());
    EXPECT_EQ(banners[1]->Position(), engine::AdPosition::Center);
    EXPECT_EQ(banners[2], Adapter().customBannerView);
    // The screen component above destroys the earlier banner when it requests another. Here the
    // first one must outlive the two that follow.
    EXPECT_NE(banners[0]->State(), engine::AdState::Destroyed) << "added, not replaced";
}

TEST_F(AdsFacade, TheRatingPopUpOpensTwoAndAHalfSecondsAfterStart) {
    struct Case {
        engine::RatingResult pressed;
        const char* line;
        bool opensStore;
    };
    const Case cases[] = {
        {engine::RatingResult::Rated, "Rate Button pressed", true},
        {engine::RatingResult::Remind, "Remind Button pressed", false},
        {engine::RatingResult::Declined, "Declined Button pressed", false},
    };
    for (const Case& c : cases) {
        MakeWorld();
        Ads& ads = MakeFacade();
        EXPECT_EQ(world().Settings().GetInt("AdsStatus"), 1);
        auto& popup = world().System<engine::RatingPopup>();
        // At 2.3 seconds the pop-up must still be closed, and 0.3 more makes 2.6, past the 2.5
        // second delay. The gap below 2.5 leaves room for the frames MakeFacade has already run.
        StepSeconds(2.3f);
        EXPECT_FALSE(popup.IsOpen()) << c.line;
        StepSeconds(0.3f);
        ASSERT_TRUE(popup.IsOpen()) << c.line;
        EXPECT_EQ(popup.Dialog().title, "Like this game?");
        EXPECT_EQ(popup.Dialog().appLink, ads.PathOnStore + game::AdIds::Current().ApplicationId);
        log->Clear();
        popup.Press(c.pressed);
        EXPECT_FALSE(popup.IsOpen());
        EXPECT_EQ(log->Count(c.line), 1);
        // The dialog's contents can still be read after it has closed. Only the Rated answer opens
        // the store, so the other two rows expect a count of 0.
        EXPECT_EQ(log->Count("Open URL: " + popup.Dialog().appLink), c.opensStore ? 1 : 0);
    }
}

TEST_F(AdsFacade, ADisabledFacadeNoLongerHearsThePopUp) {
    Ads& ads = MakeFacade();
    // Asks for the pop-up directly instead of waiting for the delay. The facade is then disabled
    // before the button is pressed, so a logged line would mean it was still listening.
    ads.OnRatePopUp();
    ads.SetEnabled(false);
    log->Clear();
    world().System<engine::RatingPopup>().Press(engine::RatingResult::Remind);
    EXPECT_EQ(log->Count("Remind Button pressed"), 0);
}

}  // namespace
