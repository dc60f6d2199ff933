#pragma once

#include <chrono>
#include <cstdint>

#include "engine/core/World.h"

namespace engine {

/// How much loading work one frame of a world may do when loads run in slices: on the main
/// thread, a bounded piece at a time, resuming in the next frame, so that a program with no
/// thread to give them (a browser page built without threads) hands control back every frame.
/// Scene loads and the navigation build of the same frame share one budget.
///
/// Work is counted in units: one scene object parsed or made, one component's fields set, one
/// object's active flag, one navigation tile taken from a baked file; a stage of a navigation
/// tile's build counts nav_detail::SlicedBuild::kTileStageUnits. A piece that cannot be cut (a
/// top-level object of a file with everything under it) counts what it holds and is done whole. A
/// frame starts no piece once its units, or its time when a time is set, are spent; the first piece
/// of a frame always runs.
class LoadBudget final : public WorldSystem {
public:
    struct Limits {
        int unitsPerFrame = 64;
        /// Also ends a frame's slice after this much real time; 0 counts units only (tests).
        double secondsPerFrame = 0.0;
    };

    explicit LoadBudget(World& world);

    /// Whether loads run in slices: on by default only where there are no threads. Set it
    /// before the loads it should apply to start; a load keeps the way it started.
    bool Sliced() const { return sliced_; }
    void SetSliced(bool sliced) { sliced_ = sliced; }
    const Limits& FrameLimits() const { return limits_; }
    void SetLimits(const Limits& limits);

    /// True while the current frame may start another piece of loading work.
    bool Left();
    /// Counts a piece of `units` done now in the current frame.
    void Spend(int units);

    /// What the current frame has done so far, and its largest piece: for tests and logs.
    int SpentThisFrame();
    int LargestPieceThisFrame();

private:
    void Renew();

    World& world_;
    bool sliced_;
    Limits limits_;
    std::uint64_t frame_ = ~std::uint64_t{0};
    int spent_ = 0;
    int largest_ = 0;
    std::chrono::steady_clock::time_point started_;
};

}  // namespace engine
