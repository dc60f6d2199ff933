#include "game/ads/GoogleAnalytics.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

namespace game {

void GoogleAnalytics::Awake() {
    if (instance_) {
        engine::World::Current().Destroy(gameObject());
        return;
    }
    engine::SceneManager::Current().DontDestroyOnLoad(gameObject());
    instance_ = this;
}

void GoogleAnalytics::LogScreen(const std::string& title) {
    ++sentCount_;
    if (recent_.size() == kRememberedTitles) {
        recent_.erase(recent_.begin());
    }
    recent_.push_back(title);
}

namespace {
const bool kRegistered = engine::RegisterType<GoogleAnalytics, engine::Behaviour>(
    "GoogleAnalytics", [](engine::TypeBuilder<GoogleAnalytics>& t) {
        t.Method("LogScreen", &GoogleAnalytics::LogScreen);
    });
}  // namespace

}  // namespace game
