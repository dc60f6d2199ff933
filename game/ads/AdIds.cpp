/*
 * Loads the ad, analytics and store-link settings from JSON and shares one copy with the whole
 * program. Current calls Read on "ads.json" at its first use and keeps the outcome for the rest of
 * the process, while Read holds no state of its own.
 */
#include "game/ads/AdIds.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/JsonReader.h"

namespace game {

std::variant<AdIds::Settings, std::string> AdIds::Read(const std::filesystem::path& file) {
    return engine::ReadJsonFile<Settings>(file, [](const engine::JsonValue& root) {
        root.ExpectObject();
        Settings s;
        // Each pair ties a key to the field it fills, through a pointer into `s`.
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
        // Must list the same keys as the table above: one added only there is refused here, one
        // added only here is accepted but never stored.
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
    // Initialised once, so a failed read is not retried: the empty settings stay until the process
    // ends.
    static const Settings settings = [] {
        auto read = Read(engine::World::Current().Options().contentFolder / "ads.json");
        if (auto* error = std::get_if<std::string>(&read)) {
            engine::Log::Error(*error);
            return Settings{};
        }
        return std::get<Settings>(std::move(read));
    }();
    return settings;
}

namespace {
const bool kRegistered = engine::RegisterType<AdIds, engine::Behaviour>("AdIds");
}  // namespace

}  // namespace game
