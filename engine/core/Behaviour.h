#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

/// A component with an enabled flag and timed routines.
class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    /// Switches the flag; OnEnable/OnDisable run at once when the object is active in the
    /// hierarchy. Disabling does not stop routines; deactivating the object does.
    void SetEnabled(bool value);
    bool IsEnabledFlag() const override { return enabled_; }

    /// Runs the routine at once up to its first wait and keeps it until it ends. On an object that
    /// is not active in the hierarchy nothing runs and a warning is logged.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    /// Routines started and not yet ended.
    int RunningRoutineCount() const;

private:
    friend class World;
    struct RoutineState {
        Routine::Handle handle;               // the outermost routine; it owns any nested ones
        std::vector<Routine::Handle> nested;  // routines awaited in place, innermost last
        RoutineId id;
        double deadline = 0.0;          // game time, for Seconds
        std::uint64_t resumeFrame = 0;  // earliest frame, for Frame and Until
        std::uint64_t resumeFixed = 0;  // earliest fixed step, for FixedStep
        bool running = false;           // inside resume right now
        bool stopRequested = false;     // stop once it suspends
    };
    void Resume(RoutineState& state);
    static Routine::Handle Current(const RoutineState& state);
    void AfterSuspend(RoutineState& state);
    void DestroyHandle(RoutineState& state);
    bool IsDue(const RoutineState& state) const;
    /// Resumes every due routine; called by the world once per frame, and after fixed steps for
    /// routines waiting on one.
    void ResumeDue();
    void SweepEnded();

    bool enabled_ = true;
    bool inRoutineList_ = false;
    std::vector<std::unique_ptr<RoutineState>> routines_;
};

}  // namespace engine
