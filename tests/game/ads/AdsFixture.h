#pragma once

#include "engine/core/GameObject.h"
#include "engine/services/AdsSdk.h"
#include "engine/services/VideoAdsClient.h"
#include "engine/settings/Settings.h"
#include "game/ads/AdmobScript.h"
#include "game/ads/Ads.h"
#include "game/ads/GoogleAnalytics.h"
#include "tests/support/TestWorld.h"

namespace ads_testing {

/// A world with the facade, the adapter and analytics on one object, as the first scene has
/// them, and ads that load within a frame unless the test asks for a latency.
/// Its helpers are public so that tables of cases can reach them through the fixture.
class AdsFixture : public testing_support::WorldTest {
public:
    using testing_support::WorldTest::log;
    using testing_support::WorldTest::world;

    game::Ads& MakeFacade(game::Ads::APKFor store = game::Ads::APKFor::Android,
                          game::Ads::BannerType banner = game::Ads::BannerType::Banner) {
        if (!world().Settings().HasKey("AdsLatencyMs")) {
            world().Settings().SetInt("AdsLatencyMs", 0);
        }
        engine::GameObject& services = world().CreateObject("Services");
        services.SetActive(false);
        auto& ads = services.AddComponent<game::Ads>();
        ads.apkFor = store;
        ads.bannerType = banner;
        services.AddComponent<game::AdmobScript>();
        services.AddComponent<game::GoogleAnalytics>();
        services.SetActive(true);
        // The first frame starts them; the next one brings the first loads.
        Step(2);
        return ads;
    }
    game::AdmobScript& Adapter() { return *game::AdmobScript::instance(); }
    engine::AdsSdk& Sdk() { return world().System<engine::AdsSdk>(); }
    engine::VideoAdsClient& Videos() { return world().System<engine::VideoAdsClient>(); }
    /// Closes the ad on screen and lets the close and the reloads it starts arrive.
    void CloseAd() {
        Sdk().CloseShowing();
        Step(2);
    }
};

}  // namespace ads_testing
