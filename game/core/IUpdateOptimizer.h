#pragma once

namespace game {

/// A member of the game manager's per-frame list.
class IUpdateOptimizer {
public:
    virtual ~IUpdateOptimizer() = default;
    /// Appends this component's TickUpdate to the per-frame list.
    virtual void AddUpdate() = 0;
    /// Takes it out again; does nothing when no game manager can be found any more.
    virtual void RemoveUpdate() = 0;
    /// The component's per-frame work, run by the game manager.
    virtual void TickUpdate() = 0;
};

/// A member of the game manager's per-physics-step list.
class IFixedUpdateOptimizer {
public:
    virtual ~IFixedUpdateOptimizer() = default;
    virtual void AddFixedUpdate() = 0;
    virtual void RemoveFixedUpdate() = 0;
    virtual void FixedTickUpdate() = 0;
};

}  // namespace game
