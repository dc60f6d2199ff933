/*
 * Runs a component's coroutines in step with the game clock and reports changes of its enabled
 * flag to the world. A started routine runs until it suspends; its wait then becomes an earliest
 * frame, fixed step or time, which later passes of ResumeDue test. Ending a routine frees its
 * coroutine and empties its handle, but the list entry stays until the sweep after such a pass. A
 * stop call does not free a routine that is executing, it only marks it.
 */
#include "engine/core/Behaviour.h"

#include <algorithm>
#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// Shared by all behaviours, so an id from one component matches no routine of another.
std::uint64_t nextRoutineId = 1;
}  // namespace

Behaviour::~Behaviour() {
    for (auto& state : routines_) {
        if (state->handle) {
            state->handle.destroy();
        }
    }
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) {
        return;
    }
    // Set before the world is told, so hooks it runs already see the new value.
    enabled_ = value;
    gameObject().scene().World().OnEnabledChanged(*this);
}

RoutineId Behaviour::StartRoutine(Routine routine) {
    GameObject& object = gameObject();
    if (destroyed_ || !object.activeInHierarchy()) {
        Log::Warning("Routine not started: game object '" + object.name() +
                     "' is inactive. Start routines only on active objects.");
        return {};
    }
    auto state = std::make_unique<RoutineState>();
    state->handle = routine.Release();
    state->id = RoutineId{nextRoutineId++};
    RoutineState& ref = *state;
    // Stored before the first resume, so that StopAllRoutines called from the body already finds
    // it. The state sits behind a pointer, so ref stays valid if the body starts further routines
    // and the list grows.
    routines_.push_back(std::move(state));
    object.scene().World().TrackRoutineOwner(*this);
    const RoutineId id = ref.id;
    Resume(ref);
    return id;
}

void Behaviour::StopRoutine(RoutineId id) {
    for (auto& state : routines_) {
        if (state->id.value == id.value && state->handle) {
            if (state->running) {
                // A coroutine must not be destroyed while it executes; AfterSuspend acts on this
                // flag once control is back.
                state->stopRequested = true;
            } else {
                DestroyHandle(*state);
            }
        }
    }
}

void Behaviour::StopAllRoutines() {
    for (auto& state : routines_) {
        if (!state->handle) {
            continue;
        }
        if (state->running) {
            state->stopRequested = true;
        } else {
            DestroyHandle(*state);
        }
    }
}

int Behaviour::RunningRoutineCount() const {
    return static_cast<int>(std::count_if(routines_.begin(), routines_.end(), [](const auto& s) {
        return s->handle && !s->stopRequested;
    }));
}

void Behaviour::Resume(RoutineState& state) {
    state.running = true;
    Current(state).resume();
    state.running = false;
    AfterSuspend(state);
}

Routine::Handle Behaviour::Current(const RoutineState& state) {
    return state.nested.empty() ? state.handle : state.nested.back();
}

void Behaviour::AfterSuspend(RoutineState& state) {
    // A routine that finished awaiting hands over to the one that awaited it, and one that
    // awaits another starts it, both within this frame; so loop until one truly waits.
    while (true) {
        Routine::Handle current = Current(state);
        Routine::promise_type& promise = current.promise();
        // Tested before the stop request, so an error is logged even from a routine that was told
        // to stop.
        if (current.done() && promise.error) {
            try {
                std::rethrow_exception(promise.error);
            } catch (const std::exception& e) {
                Log::Error("Exception in a routine of " + DemangledName(typeid(*this)) + " on '" +
                           gameObject().name() + "': " + e.what());
            } catch (...) {
                Log::Error("Unknown exception in a routine of " + DemangledName(typeid(*this)) +
                           " on '" + gameObject().name() + "'");
            }
            DestroyHandle(state);  // a failure ends the whole chain
            return;
        }
        if (state.stopRequested || (current.done() && state.nested.empty())) {
            DestroyHandle(state);
            return;
        }
        if (current.done()) {
            state.nested.pop_back();
        } else if (promise.wait.kind == RoutineWait::Kind::Nested) {
            // Cleared so that this request is not taken again once the inner routine ends and
            // control comes back to this one.
            promise.wait = {};
            state.nested.push_back(std::exchange(promise.nested, {}));
        } else {
            break;
        }
        state.running = true;
        Current(state).resume();
        state.running = false;
    }
    const RoutineWait& wait = Current(state).promise().wait;
    const TimeState& clock = gameObject().scene().World().Clock();
    // Suspending in frame 10 at time 2.0 with a wait of 0.5 seconds gives resumeFrame 11 and
    // deadline 2.5. Because both must be reached, a wait of 0 seconds still lasts until the next
    // frame.
    state.resumeFrame = clock.frameCount + 1;
    state.resumeFixed = clock.fixedStepCount + 1;
    state.deadline = clock.time + wait.seconds;
}

void Behaviour::DestroyHandle(RoutineState& state) {
    state.nested.clear();  // owned by the outermost frame, which frees them
    state.handle.destroy();
    // The empty handle marks the routine as ended for the loops above and for SweepEnded.
    state.handle = {};
}

bool Behaviour::IsDue(const RoutineState& state) const {
    const TimeState& clock = gameObject().scene().World().Clock();
    const RoutineWait& wait = Current(state).promise().wait;
    switch (wait.kind) {
        case RoutineWait::Kind::FixedStep:
            return clock.inFixedStep && clock.fixedStepCount >= state.resumeFixed;
        case RoutineWait::Kind::Seconds:
            // The small tolerance absorbs the rounding of many summed frame times.
            return !clock.inFixedStep && clock.frameCount >= state.resumeFrame &&
                   clock.time + 1e-6 >= state.deadline;
        // The condition is not called before resumeFrame, and an empty one counts as met.
        case RoutineWait::Kind::Until:
            return !clock.inFixedStep && clock.frameCount >= state.resumeFrame &&
                   (!wait.condition || wait.condition());
        case RoutineWait::Kind::Frame:
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::Nested:
            return !clock.inFixedStep && clock.frameCount >= state.resumeFrame;
    }
    return false;
}

void Behaviour::ResumeDue() {
    // Routines started while this runs are appended; they already ran to their first wait and
    // are not due before the next frame, so walking by index over the growing list is safe.
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineState* state = routines_[i].get();
        if (state->handle && !state->running && IsDue(*state)) {
            Resume(*state);
        }
    }
    // Erasing waits until the loop is over, since it would shift the indices.
    SweepEnded();
}

void Behaviour::SweepEnded() {
    // An entry still inside resume is kept, because Resume writes to it afterwards.
    std::erase_if(routines_, [](const auto& state) { return !state->handle && !state->running; });
}

}  // namespace engine
