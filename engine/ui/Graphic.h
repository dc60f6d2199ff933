#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

/// Base of the widgets that are drawn from their own fields (pictures and text). While
/// `raycastTarget` is on and the graphic is enabled, it is a touch target where its
/// RectTransform lies: a pointer going down on it is taken by the nearest pointer target on its
/// object or above it (a button's picture or label presses the button), and by nothing under
/// it, even when no target above it wants the touch (a plain panel swallows it). See
/// PointerInput.
class Graphic : public Behaviour {
public:
    /// Whether the graphic stops touches. On by default for pictures and panels, off for text.
    bool raycastTarget = true;

    /// Registers the graphic with the world's PointerInput.
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
