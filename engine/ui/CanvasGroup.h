#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class GameObject;

/// Opacity and touch rules for every widget under an object. Groups nest: opacities multiply,
/// and a widget is interactable and reachable by touches only if every group above allows it.
class CanvasGroup final : public Behaviour {
public:
    /// 0 (invisible) to 1 (opaque).
    float alpha = 1.0f;
    bool interactable = true;
    /// False lets touches pass through the group's widgets as if they were not there.
    bool blocksRaycasts = true;
    /// Stops the walk up: groups above this one no longer apply.
    bool ignoreParentGroups = false;

    /// The combined effect of the enabled groups on `object` and above it.
    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect EffectOn(const GameObject& object);
};

}  // namespace engine
