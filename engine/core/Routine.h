#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
// The browser build's standard library (emscripten's libc++ of LLVM 14) has the coroutine
// support types only under std::experimental, where its compiler looks for them too.
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

/// What a suspended routine is waiting for.
struct RoutineWait {
    enum class Kind { None, Seconds, Frame, Until, FixedStep, Nested };
    Kind kind = Kind::None;
    float seconds = 0.0f;
    std::function<bool()> condition;
};

/// A timed routine: a member function of a Behaviour that returns Routine and uses co_await on
/// the waits below. Start it with Behaviour::StartRoutine; it then runs at once up to its first
/// wait. A Routine that is never started is simply dropped.
///
/// A routine may also co_await another Routine: the inner one runs at once, in place, and the
/// outer one goes on in the same frame as the inner one ends. Stopping the outer stops both.
class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        std::coroutine_handle<promise_type> nested;  ///< the routine being awaited, if any

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    /// Hands the coroutine over to its owner.
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a routine runs it in place; this Routine keeps owning it meanwhile.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    void await_suspend(Handle outer) noexcept {
        outer.promise().wait = {RoutineWait::Kind::Nested, 0.0f, {}};
        outer.promise().nested = handle_;
    }
    void await_resume() const noexcept {}

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) { handle.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits this many seconds of scaled game time: it stands still while the time scale is 0. The
/// routine goes on in the first frame whose game time has reached the deadline, never in the
/// frame that started the wait.
inline detail::WaitAwaiter WaitForSeconds(float seconds) {
    return {{RoutineWait::Kind::Seconds, seconds, {}}};
}

/// Waits for the next frame, whatever the time scale.
inline detail::WaitAwaiter NextFrame() {
    return {{RoutineWait::Kind::Frame, 0.0f, {}}};
}

/// Checks the condition once per frame, from the next frame on, and goes on when it holds.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    return {{RoutineWait::Kind::Until, 0.0f, std::move(condition)}};
}

/// Waits for the end of the next fixed step.
inline detail::WaitAwaiter NextFixedStep() {
    return {{RoutineWait::Kind::FixedStep, 0.0f, {}}};
}

/// Identifies a started routine, for StopRoutine.
struct RoutineId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

}  // namespace engine
