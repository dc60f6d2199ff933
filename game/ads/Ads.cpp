#include "game/ads/Ads.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/GoogleAnalytics.h"

namespace game {

void Ads::Awake() {
    if (calling_) {
        return;
    }
    calling_ = this;
    engine::SceneManager::Current().DontDestroyOnLoad(gameObject());
}

void Ads::LogScreen(const std::string& msg) {
    GoogleAnalytics::instance()->LogScreen(msg);
}

namespace {
const bool kRegistered = engine::RegisterType<Ads, engine::Behaviour>(
    "Ads", [](engine::TypeBuilder<Ads>& t) { t.Method("LogScreen", &Ads::LogScreen); });
}  // namespace

}  // namespace game
