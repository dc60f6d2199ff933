/*
 * Passes the component's enabling and disabling straight on to the shared Ads object as showing
 * and hiding the banner, with no state here.
 */
#include "game/ads/admobbanner.h"

#include "engine/core/TypeRegistry.h"
#include "game/ads/Ads.h"

namespace game {

void admobbanner::OnEnable() {
    Ads::Calling()->ShowBanner();
}

void admobbanner::OnDisable() {
    Ads::Calling()->HideBanner();
}

namespace {
const bool kRegistered = engine::RegisterType<admobbanner, engine::Behaviour>("admobbanner");
}  // namespace

}  // namespace game
