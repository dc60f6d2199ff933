#pragma once

#include <string>

#include "engine/core/Behaviour.h"

namespace game {

/// A developer key (F9, the input button "Ads Test") that opens the ads test panel's scene and,
/// pressed there, goes back to the scene it was opened from.
class AdsTestShortcut final : public engine::Behaviour {
public:
    /// The name of the input button that switches.
    static constexpr const char* kButton = "Ads Test";

    /// The test panel's scene.
    std::string TestScene = "Ads Test";

    /// Defines the input button, so that the key reaches it.
    void Awake() override;
    void Update() override;

private:
    /// The scene the panel was opened from; kept across the loads in between.
    static inline std::string returnScene_;
};

}  // namespace game
