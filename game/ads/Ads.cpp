/*
 * Makes the first facade to wake the shared entry point and keeps its object across scene loads.
 * Of its operations, LogScreen passes its message on to the analytics component, while the other
 * four write a log line and do nothing more.
 */
#include "game/ads/Ads.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/scene/SceneManager.h"
#include "game/ads/GoogleAnalytics.h"

namespace game {

void Ads::Awake() {
    // A later facade keeps its object, unlike a second AdmobScript, and its methods still work
    // when called on it directly.
    if (calling_) {
        return;
    }
    calling_ = this;
    engine::SceneManager::Current().DontDestroyOnLoad(gameObject());
}

void Ads::LogScreen(const std::string& msg) {
    // The analytics component must have woken before this call.
    GoogleAnalytics::instance()->LogScreen(msg);
}

void Ads::Show_Rating() {
    engine::Log::Info("Ads: the store's rating page was asked for.");
}

void Ads::More_Games() {
    engine::Log::Info("Ads: the page of the maker's other games was asked for.");
}

void Ads::ShowPrivacyDocument() {
    engine::Log::Info("Ads: the privacy-policy document was asked for.");
}

void Ads::Show_Ads() {
    engine::Log::Info("Ads: an interstitial advertisement was asked for.");
}

namespace {
const bool kRegistered =
    engine::RegisterType<Ads, engine::Behaviour>("Ads", [](engine::TypeBuilder<Ads>& t) {
        t.Method("LogScreen", &Ads::LogScreen)
            .Method("Show_Rating", &Ads::Show_Rating)
            .Method("More_Games", &Ads::More_Games)
            .Method("ShowPrivacyDocument", &Ads::ShowPrivacyDocument)
            .Method("Show_Ads", &Ads::Show_Ads);
    });
}  // namespace

}  // namespace game
