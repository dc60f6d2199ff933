#pragma once

#include "engine/audio/AudioBackend.h"

namespace engine {

/// The page's sound, through Web Audio: a processing node of the page's audio context pulls the
/// mix on the browser's main thread, a block of 1024 frames at a time. Browsers start an audio
/// context only after the player touched the page or pressed a key, so the context is resumed
/// on the first such event; until then the game plays in silence. Browser builds only.
class WebAudioBackend final : public AudioBackend {
public:
    WebAudioBackend() = default;
    ~WebAudioBackend() override;
    WebAudioBackend(const WebAudioBackend&) = delete;
    WebAudioBackend& operator=(const WebAudioBackend&) = delete;

    bool Start(Pull pull) override;
    void Stop() override;

    /// Called by the page's audio node for each block: fills `out` with `frames` stereo frames.
    void Fill(float* out, int frames);

private:
    Pull pull_;
    bool started_ = false;
};

}  // namespace engine
