/*
 * Exercises the ads test panel: its drop-down lists, its label and the key that opens and leaves
 * it. The panel lives in its own scene and calls the facade made earlier, so a facade must exist
 * before that scene is loaded. Most of the work is a table that pairs a list and an entry with a
 * check. Each check runs in two stages, one before the choice and one after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/RatingPopup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Text.h"
#include "game/ads/AdIds.h"
#include "game/ads/AdsTestShortcut.h"
#include "game/ads/Demo.h"
#include "tests/game/ads/AdsFixture.h"

namespace {

using game::Ads;

class AdsTestPanel : public ads_testing::AdsFixture {
protected:
    /// The facade of the first scene, then the panel's scene loaded over it.
    game::Demo& OpenPanel() {
        // The facade has to come first, as the panel's lists call it. The loaded scene is searched
        // only after a frame has run.
        MakeFacade();
        world().Scenes().LoadScene("Ads Test");
        Step();
        game::Demo* demo = world().FindFirst<game::Demo>();
        EXPECT_NE(demo, nullptr);
        return *demo;
    }
    static engine::Dropdown& List(game::Demo& demo, const std::string& name) {
        if (name == "individual")
            return *demo.IndividualDropDown;
        if (name == "banners")
            return *demo.BannerDropDown;
        if (name == "rewarded")
            return *demo.RewardedvideoDropDown;
        // Any name not matched above ends up here, including the "services" used by the table, so
        // a misspelt list name would quietly test this list.
        return *demo.DevOpsDropDown;
    }
};

TEST_F(AdsTestPanel, EachChoiceCallsTheFacade) {
    // A check looks at the state before the choice and answers whether the choice did its work
    // (a shown ad is replaced by the next one at once, so the one to be shown is taken first).
    using Check = std::function<std::function<bool()>(AdsTestPanel&)>;
    auto Shows = [](std::function<std::shared_ptr<engine::Ad>(AdsTestPanel&)> ad) {
        return Check([ad](AdsTestPanel& t) {
            // The null test on `expected` matters: with no ad to expect and none on screen, both
            // pointers would be null and the comparison alone would succeed.
            return [&t, expected = ad(t)] { return expected && t.Sdk().Showing() == expected; };
        });
    };
    const Check interstitial = Shows([](AdsTestPanel& t) { return t.Adapter().interstitial; });
    const Check rewarded = Shows([](AdsTestPanel&) { return game::AdmobScript::rewardedAd; });
    const Check video = Shows([](AdsTestPanel& t) { return t.Videos().Placement("video"); });
    const Check rewardedVideo =
        Shows([](AdsTestPanel& t) { return t.Videos().Placement("rewardedVideo"); });
    // Means that no ad is showing, no banner was ever requested and the rating pop-up is closed.
    // It does not look at opened addresses.
    const Check nothing = [](AdsTestPanel& t) {
        return std::function<bool()>([&t] {
            return !t.Sdk().Showing() && t.Adapter().banners.empty() &&
                   !t.world().System<engine::RatingPopup>().IsOpen();
        });
    };
    // Exactly one request must have been made, and it must have filled the standard view. The next
    // check asks the same of the custom view.
    const Check banner = [](AdsTestPanel& t) {
        return std::function<bool()>(
            [&t] { return t.Adapter().banners.size() == 1 && t.Adapter().bannerView != nullptr; });
    };
    const Check custom = [](AdsTestPanel& t) {
        return std::function<bool()>([&t] {
            return t.Adapter().banners.size() == 1 && t.Adapter().customBannerView != nullptr;
        });
    };
    const Check popUp = [](AdsTestPanel& t) {
        return std::function<bool()>(
            [&t] { return t.world().System<engine::RatingPopup>().IsOpen(); });
    };
    auto Opens = [](std::string address) {
        // The address is copied into both lambdas, because the inner one runs after the outer
        // call, and the function that built it, have returned.
        return Check([address](AdsTestPanel& t) {
            return std::function<bool()>(
                [&t, address] { return t.log->Count("Open URL: " + address) == 1; });
        });
    };
    world();  // the settings are read from the current world's content folder
    const game::AdIds::Settings& ids = game::AdIds::Current();
    struct Case {
        const char* list;
        int index;
        Check expect;
    };
    // Entry 0 is absent because it is already chosen when the panel opens, and choosing it again
    // raises no event. The next test covers it for the banner list.
    const Case cases[] = {
        {"individual", 1, interstitial},
        {"individual", 2, nothing},
        {"individual", 3, video},
        {"individual", 4, rewarded},
        {"individual", 5, nothing},
        {"individual", 6, rewardedVideo},
        {"banners", 1, banner},
        {"banners", 2, nothing},
        {"banners", 3, custom},
        {"rewarded", 1, nothing},
        {"rewarded", 2, rewardedVideo},
        {"rewarded", 3, rewarded},
        {"services", 1, interstitial},
        {"services", 2, Opens(ids.GooglePlayAppLink + ids.ApplicationId)},
        {"services", 3, Opens(ids.MoreGamesURL)},
        {"services", 4, popUp},
    };
    for (const Case& c : cases) {
        MakeWorld();
        game::Demo& demo = OpenPanel();
        // Must run between opening the panel and making the choice. For "individual" 1 it stores
        // the loaded interstitial, SetValue shows that ad, and done() compares the two. Run later,
        // it would store the replacement and fail.
        const std::function<bool()> done = c.expect(*this);
        List(demo, c.list).SetValue(c.index);
        EXPECT_TRUE(done()) << c.list << " " << c.index;
    }
}

TEST_F(AdsTestPanel, TheFirstBannerChoiceHidesBothBannersAndTheLabelNamesTheStore) {
    game::Demo& demo = OpenPanel();
    EXPECT_EQ(demo.BuildName->text, "Android");
    Ads::Calling()->ShowAdmobBanner();
    Ads::Calling()->ShowAdmobNative();
    // A banner becomes visible only once its load completes, which takes a frame.
    Step();
    ASSERT_EQ(Sdk().VisibleBanners().size(), 2u);
    // Choosing the entry already chosen raises nothing, so the list moves off it first.
    demo.BannerDropDown->SetValue(2);
    // Entry 2 requests no banner in the table above, so stepping aside to it adds none to the two
    // on screen.
    demo.BannerDropDown->SetValue(0);
    EXPECT_TRUE(Sdk().VisibleBanners().empty());
    EXPECT_TRUE(Adapter().bannerView->IsHidden());
    EXPECT_TRUE(Adapter().customBannerView->IsHidden());
}

TEST_F(AdsTestPanel, TheDeveloperKeyOpensThePanelAndGoesBack) {
    // A minimal scene holding nothing but the shortcut, giving the key a scene to start from and
    // to come back to.
    world().Scenes().RegisterScene("Menu", [](engine::Scene& scene) {
        scene.CreateObject("Shortcut").AddComponent<game::AdsTestShortcut>();
    });
    MakeFacade();
    world().Scenes().LoadScene("Menu");
    Step();
    // The button is held for one whole frame so that the shortcut can see it go down. The two
    // frames after the release let the scene change finish and make the next call count as a new
    // press.
    auto Press = [&] {
        engine::Input::PressButton(game::AdsTestShortcut::kButton);
        Step();
        engine::Input::ReleaseButton(game::AdsTestShortcut::kButton);
        Step(2);
    };
    Press();
    // Stops the test if no scene is active, since the next line dereferences the pointer.
    ASSERT_NE(world().Scenes().ActiveScene(), nullptr);
    EXPECT_EQ(world().Scenes().ActiveScene()->name(), "Ads Test");
    EXPECT_NE(world().FindFirst<game::Demo>(), nullptr);
    Press();
    EXPECT_EQ(world().Scenes().ActiveScene()->name(), "Menu");
    EXPECT_TRUE(Ads::Calling()) << "the facade survives both loads";
}

}  // namespace
