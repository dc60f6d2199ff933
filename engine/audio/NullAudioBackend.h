#pragma once

#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// The headless output: nothing is played and nothing is pulled on its own. Tests pull mixed
/// frames with Render on the main thread.
class NullAudioBackend final : public AudioBackend {
public:
    bool Start(Pull pull) override;
    void Stop() override;
    /// Mixes the next `frames` stereo frames and returns them interleaved, left first; silence
    /// when stopped.
    std::vector<float> Render(int frames);

private:
    Pull pull_;
};

}  // namespace engine
