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

private:
    static inline engine::Ref<Ads> calling_;
};

}  // namespace game
