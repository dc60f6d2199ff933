#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace game {

/// The one facade for advertising, store links and analytics. It lives from the first scene
/// on and survives scene loads; callers reach it through Calling().
class Ads final : public engine::Behaviour {
public:
    /// The facade; empty when none has woken (or it was destroyed).
    static engine::Ref<Ads> Calling() { return calling_; }

    /// The first facade to wake becomes Calling and is kept across loads; later ones stay in
    /// their scenes without becoming the facade.
    void Awake() override;
    /// Sends one analytics screen hit. Throws when there is no analytics component.
    void LogScreen(const std::string& msg);
    /// Asks for the store's rating page of this game; the log says that it was asked for.
    void Show_Rating();
    /// Asks for the page of the maker's other games; the log says that it was asked for.
    void More_Games();
    /// Asks for the privacy-policy document; the log says that it was asked for.
    void ShowPrivacyDocument();
    /// Asks for an interstitial advertisement; the log says that one was asked for.
    void Show_Ads();

private:
    static inline engine::Ref<Ads> calling_;
};

}  // namespace game
