/*
 * Makes three banner calls on the ads facade in a fixed order when it starts, so a facade must
 * already be awake by then.
 */
#include "game/ads/BannerScript.h"

#include "engine/core/TypeRegistry.h"
#include "game/ads/Ads.h"

namespace game {

void BannerScript::Start() {
    Ads& ads = *Ads::Calling();
    ads.ShowAdmobBanner();
    ads.CreateNewAdmobBanner(engine::AdSize::SmartBanner(), engine::AdPosition::Center);
    ads.CreateNewAdmobBanner(engine::AdSize::MediumRectangle(), engine::AdPosition::TopLeft);
}

namespace {
const bool kRegistered = engine::RegisterType<BannerScript, engine::Behaviour>("BannerScript");
}  // namespace

}  // namespace game
