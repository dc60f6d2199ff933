#pragma once

#include <filesystem>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Result.h"

namespace game {

/// The deployment settings of advertising, analytics and store links: ad unit identifiers,
/// the video-ads game identifier, the analytics tracking identifier and web addresses. They
/// come from "ads.json" in the content folder and are fixed when the class is first used.
class AdIds final : public engine::Behaviour {
public:
    struct Settings {
        /// Every banner: standard, smart and custom.
        std::string AdmobBannerId;
        /// A native-banner unit that no request uses.
        std::string AdmobNativeBannerId;
        std::string AdmobInterstitialId;
        std::string AdmobRewarded;
        /// The video-ads service's game identifier.
        std::string KestroAdId;
        /// The analytics tracking identifier.
        std::string propertyID;
        std::string MoreGamesURL;
        std::string PrivacyURL;
        /// The application's identifier in the stores.
        std::string ApplicationId;
        /// Store-page prefixes that the application identifier follows.
        std::string GooglePlayAppLink;
        std::string AmazonAppLink;
    };

    /// The settings, read on the first call from the current world's content folder. A file
    /// that is missing or broken is reported as an error (file and place) and every setting
    /// reads empty, so that no request goes out with a made-up identifier.
    static const Settings& Current();
    /// Reads a settings file; the error names the file and the place otherwise. Every key is
    /// required and no other is allowed.
    static engine::Result<Settings> Read(const std::filesystem::path& file);
};

}  // namespace game
