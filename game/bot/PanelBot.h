#pragma once

#include "engine/core/World.h"
#include "engine/math/Math.h"

namespace game {

/// The bot's hands on the mini-game panels, used by ZoneBot. While the colouring panel is open
/// it colours the current picture as a finger would: it puts the pointer down on the fruit,
/// sweeps it back and forth over the middle of the picture one movement a frame (each movement
/// over the fruit is one stroke) and lifts it now and then, until the panel closes. While a
/// dress panel is open it looks at the outfits for kLookAtOutfits seconds and clicks the first
/// one.
class PanelBot {
public:
    explicit PanelBot(engine::World& world) : world_(world) {}

    /// Decides the coming frame's pointer and clicks, `dt` seconds after the previous Step.
    /// Whether a panel is open, so that the bot does nothing else meanwhile.
    bool Step(float dt);

    /// Movements of one stroke before the pointer is lifted and put down again.
    static constexpr int kMovesPerStroke = 24;
    /// Seconds the bot looks at a dress panel before it picks.
    static constexpr float kLookAtOutfits = 1.0f;

private:
    bool Colour();
    bool Dress(float dt);
    /// Lifts the pointer if it is down.
    void Lift();

    engine::World& world_;
    bool down_ = false;
    int moves_ = 0;
    engine::Vec2 last_{0.0f};
    /// The picture the pointer is on, so that a new picture gets a new stroke.
    const void* picture_ = nullptr;
    float outfitsShown_ = 0.0f;
};

}  // namespace game
