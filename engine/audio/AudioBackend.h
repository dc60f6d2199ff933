#pragma once

#include <functional>

namespace engine {

/// Where mixed sound goes. A backend pulls interleaved stereo frames at AudioClip::kSampleRate
/// from the mixer: a device on its own thread, the null backend only when asked.
class AudioBackend {
public:
    /// Fills `frames` stereo frames (2 * frames floats, left first). Called from the backend's
    /// thread; never after Stop returns.
    using Pull = std::function<void(float* stereoInterleaved, int frames)>;

    virtual ~AudioBackend() = default;
    /// Starts pulling. False when the output cannot be opened; a warning says why.
    virtual bool Start(Pull pull) = 0;
    /// Stops pulling; waits for a pull in progress to finish.
    virtual void Stop() = 0;
};

}  // namespace engine
