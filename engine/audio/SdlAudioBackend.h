#pragma once

#include <cstdint>

#include "engine/audio/AudioBackend.h"

namespace engine {

/// The default audio device, through SDL. Start fails, with a warning, when SDL has no audio
/// driver or device (a headless machine).
class SdlAudioBackend final : public AudioBackend {
public:
    SdlAudioBackend() = default;
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool Start(Pull pull) override;
    void Stop() override;

private:
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    Pull pull_;
    std::uint32_t device_ = 0;  // 0: not open
};

}  // namespace engine
