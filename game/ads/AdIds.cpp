#include "game/ads/AdIds.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/serialization/JsonReader.h"

namespace game {

engine::Result<AdIds::Settings> AdIds::Read(const std::filesystem::path& file) {
    return engine::ReadJsonFile<Settings>(file, [](const engine::JsonValue& root) {
        root.ExpectObject();
        Settings s;
        std::pair<const char*, std::string*> keys[] = {
            {"AdmobBannerId", &s.AdmobBannerId},
            {"AdmobNativeBannerId", &s.AdmobNativeBannerId},
            {"AdmobInterstitialId", &s.AdmobInterstitialId},
            {"AdmobRewarded", &s.AdmobRewarded},
            {"KestroAdId", &s.KestroAdId},
            {"propertyID", &s.propertyID},
            {"MoreGamesURL", &s.MoreGamesURL},
            {"PrivacyURL", &s.PrivacyURL},
            {"ApplicationId", &s.ApplicationId},
            {"GooglePlayAppLink", &s.GooglePlayAppLink},
            {"AmazonAppLink", &s.AmazonAppLink},
        };
        root.CheckKeys({"AdmobBannerId", "AdmobNativeBannerId", "AdmobInterstitialId",
                        "AdmobRewarded", "KestroAdId", "propertyID", "MoreGamesURL", "PrivacyURL",
                        "ApplicationId", "GooglePlayAppLink", "AmazonAppLink"});
        for (const auto& [key, value] : keys) {
            if (!root.Has(key)) {
                root.Fail(std::string("missing \"") + key + "\"");
            }
            *value = root[key].String();
        }
        return s;
    });
}

const AdIds::Settings& AdIds::Current() {
    static const Settings settings = [] {
        auto read = Read(engine::World::Current().Options().contentFolder / "ads.json");
        if (!read) {
            engine::Log::Error(read.Error());
            return Settings{};
        }
        return std::move(read).Value();
    }();
    return settings;
}

namespace {
const bool kRegistered = engine::RegisterType<AdIds, engine::Behaviour>("AdIds");
}  // namespace

}  // namespace game
