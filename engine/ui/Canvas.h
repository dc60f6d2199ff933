#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

/// Root of a piece of screen-space UI. Widgets under it are laid out in its pixel space.
class Canvas final : public Behaviour {
public:
    /// Canvases with a higher order draw on top and are hit first.
    int sortingOrder = 0;
};

}  // namespace engine
