#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace game {

/// A waypoint container: its waypoints are the transforms of its descendants, depth first in
/// hierarchy order, the container itself excluded. Movers (MoveOnPathScript) follow them in
/// that order.
class EditorPathScript final : public engine::Behaviour {
public:
    /// Colour of the waypoints' debug drawing.
    engine::Color raycolor{1.0f};
    /// The waypoints, in order. A scene file may list them; left empty there, they are taken
    /// from the descendants when the object wakes.
    std::vector<engine::Ref<engine::Transform>> path_objs;
    /// Scratch for the refresh.
    std::vector<engine::Ref<engine::Transform>> theArray;

    void Awake() override;
    /// Sets path_objs to the descendants' transforms, depth first, the container excluded.
    void RefreshWaypoints();
};

}  // namespace game
