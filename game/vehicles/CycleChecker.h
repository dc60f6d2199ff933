#pragma once

#include "engine/core/Behaviour.h"

namespace game {

/// The vehicle switches for level designers' buttons and event lists: forwards to the game
/// manager's Bicycle and Car.
class CycleChecker final : public engine::Behaviour {
public:
    /// Gets on the bicycle (true) or off it (false).
    void EnablePlayer(bool Check);
    /// Gets into the car (true) or out of it (false).
    void EnableCarPlayer(bool Check);
};

}  // namespace game
