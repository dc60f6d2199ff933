#pragma once

#include "engine/render/gl/Gl.h"

#include <array>
#include <optional>

namespace engine {

/// Times stretches of GL work on the GL's own clock (timer queries), without waiting for the
/// work to finish: each result is read only once the GL says it is in, a few frames later. Up to
/// kInFlight stretches wait for their results at a time; a stretch begun while all of them wait
/// is not timed. Where the context has no timer queries (OpenGL ES 3.0, WebGL2) it times nothing.
class WorkTimer {
public:
    static constexpr int kInFlight = 4;

    /// Makes the queries; Available() tells whether the context has them.
    void Create();
    ~WorkTimer();

    bool Available() const { return available_; }

    /// Starts timing the GL work asked for from now to End; false (and nothing is timed) when
    /// the timer is missing or kInFlight earlier stretches still wait for their results.
    bool Begin();
    void End();
    /// The GL time of the oldest timed stretch whose result is in, in seconds; nothing while
    /// none is. Never waits for the GL. Results come in the order the stretches were timed.
    std::optional<float> Poll();

private:
    std::array<GLuint, kInFlight> queries_{};
    bool available_ = false;
    bool timing_ = false;
    int oldest_ = 0;   ///< index of the oldest stretch waiting for its result
    int waiting_ = 0;  ///< stretches ended and waiting
};

}  // namespace engine
